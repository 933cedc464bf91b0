#pragma once
#include "RevealMark.h"

#include <QString>

// A row the scroll must not cut at the top edge: its frame is kept in the store's
// rows under a key of its own while its item shows.
class RevealRow : public RevealMark {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit RevealRow(QObject* parent = nullptr);
    ~RevealRow() override;

    QString key() const { return m_key; }

protected:
    void place(RevealFrameStore& store) override;
    void remove(RevealFrameStore& store) override;

private:
    const QString m_key;
    bool m_registered = false;
};
