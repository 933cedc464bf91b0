#pragma once
#include "RevealMark.h"

#include <QString>
#include <QUuid>

// A block a step may scroll to: its frame is kept in the store under `name` (the
// block's id, such as "step.keep"), and published for the revealing scroll view.
// A newer block with the same id takes the entry over; the older one leaving then
// leaves it alone.
class RevealBox : public RevealMark {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
public:
    explicit RevealBox(QObject* parent = nullptr);
    ~RevealBox() override;

    QString name() const { return m_name; }
    void setName(const QString& name);
    QUuid key() const { return m_key; }

signals:
    void nameChanged();

protected:
    void place(RevealFrameStore& store) override;
    void remove(RevealFrameStore& store) override;

private:
    QString m_name;
    QString m_registered;
    const QUuid m_key = QUuid::createUuid();
};
