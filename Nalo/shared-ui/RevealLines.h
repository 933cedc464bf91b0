#pragma once
#include "RevealMark.h"

#include <QString>

// A block of wrapped text, registered as one row per text line: the frame is cut
// into lines of about `lineHeight`.
class RevealLines : public RevealMark {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)
public:
    explicit RevealLines(QObject* parent = nullptr);
    ~RevealLines() override;

    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal lineHeight);
    QString key() const { return m_key; }
    qint64 count() const { return m_count; }

signals:
    void lineHeightChanged();

protected:
    void place(RevealFrameStore& store) override;
    void remove(RevealFrameStore& store) override;

private:
    qreal m_lineHeight = 1;
    const QString m_key;
    qint64 m_count = 0;
};
