#pragma once
#include <QObject>
#include <QStringList>

#include <memory>

// The computer's audio inputs: their ids and the default one, and a signal when either
// changes. The live list reads the sound server's inputs; tests script their own.
class InputDevices : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QStringList ids() const = 0;
    // Empty without an input.
    virtual QString defaultID() const = 0;

    static std::unique_ptr<InputDevices> system();

signals:
    void changed();
};

// A scripted device list: set() changes it and signals.
class FakeInputDevices final : public InputDevices {
    Q_OBJECT

public:
    FakeInputDevices(QStringList ids, QString defaultID) : m_ids(std::move(ids)), m_default(std::move(defaultID)) {}

    QStringList ids() const override { return m_ids; }
    QString defaultID() const override { return m_default; }
    void set(QStringList ids, QString defaultID)
    {
        m_ids = std::move(ids);
        m_default = std::move(defaultID);
        emit changed();
    }

private:
    QStringList m_ids;
    QString m_default;
};
