#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

// Counts the emissions of one signal.
class SignalCounter {
public:
    template <class Object, class Signal>
    SignalCounter(Object* sender, Signal signal)
    {
        m_connection = QObject::connect(sender, signal, [this] { ++m_count; });
    }
    ~SignalCounter() { QObject::disconnect(m_connection); }
    SignalCounter(const SignalCounter&) = delete;
    SignalCounter& operator=(const SignalCounter&) = delete;

    int count() const { return m_count; }
    // Runs the event loop until the signal has come, at most `timeoutMs` of real time.
    bool wait(int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (m_count == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return m_count > 0;
    }

private:
    QMetaObject::Connection m_connection;
    int m_count = 0;
};
