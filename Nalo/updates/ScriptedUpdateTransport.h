#pragma once
#include "UpdateTransport.h"

#include <QHash>
#include <QList>

// A transport that answers from a script: for each address a body or an error, and a
// record of every request. Applies the same length cap as the network one. For tests
// and screenshots of the updates section.
class ScriptedUpdateTransport final : public UpdateTransport {
public:
    struct Request {
        QUrl url;
        std::optional<qint64> maxLength;  // absent for a fetch
    };

    void answer(const QUrl& url, Result result) { m_answers.insert(url, std::move(result)); }
    const QList<Request>& requests() const { return m_requests; }

    Async<Result> fetch(QUrl url) override;
    Async<Result> download(QUrl url, qint64 maxLength) override;

private:
    Result answerFor(const QUrl& url) const;

    QHash<QUrl, Result> m_answers;
    QList<Request> m_requests;
};
