#pragma once
#include "HeardTake.h"
#include "Recognizer.h"
#include "RelayRequest.h"
#include "Scheduler.h"

#include <QByteArray>
#include <QLatin1String>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// The client of the relay's speech API: posts a take's WAV to "v1/speech/transcribe"
// and turns the reply into a Heard; probes "v1/health". One request per call on the
// shared network session (main thread). TLS verification stays on.
class ServerRecognizer final : public Recognizer {
public:
    static constexpr QLatin1String installHeader = RelayRequest::installHeader;
    static constexpr qint64 maxTokens = 200;
    static constexpr qint64 maxCharacters = 400;  // Unicode scalars
    // One rate-limit reply can't silence speech checks for longer than a day.
    static constexpr qint64 maxRetryAfter = RelayRequest::maxRetryAfter;
    // The most reply body read; far above any honest transcript of maxTokens tokens.
    // A reply declaring more is refused before its body is read, one sending more is
    // dropped at the first byte past it.
    static constexpr qint64 maxReplyBytes = 1 << 20;

    ServerRecognizer(QUrl baseURL, QString installID, QNetworkAccessManager* session, double timeout, Scheduler& clock);

    QUrl baseURL;       // the relay's API root
    QString installID;  // sent with every request
    QPointer<QNetworkAccessManager> session;
    // Seconds a request may take in all, from its start on `clock`, and without any
    // progress; after either it is aborted.
    double timeout = 8;
    Scheduler* clock = nullptr;

    Async<Heard> transcribe(RecordedTake take) const override;
    Async<bool> isAvailable() const override;
    // The expected answers are not sent; the same as transcribe(take).
    Async<Heard> transcribe(RecordedTake take, QStringList expected) const override;

    // The base URL with `path` appended after its own path, joined as text.
    static QUrl endpoint(const QUrl& base, QStringView path);

    // The outcome of an HTTP reply of the transcription request.
    static Heard outcome(int status, const QByteArray& body, const QByteArray& retryAfterHeader);
    // The outcome of a request that got no HTTP reply.
    static Heard outcome(QNetworkReply::NetworkError error);

    // Seconds to rest after a 429: the body's "retryAfter", else the "Retry-After"
    // header, else an hour; then within 1 ... maxRetryAfter.
    static qint64 retryAfter(const QByteArray& body, const QByteArray& header);

    // What was heard, from the reply's trimmed text and its tokens, bounded so that the
    // comparison gets short input: at most maxTokens tokens, maxCharacters of text and
    // of token surfaces together, and maxCharacters of reading per token. Text without
    // usable tokens is cut and read by the system tokenizer.
    static HeardTake heardTake(const QString& text, const std::optional<QList<HeardToken>>& tokens);
};
