#pragma once
#include "PulseConnection.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The sound server's audio inputs, kept current by a subscription on the program's
// connection to the server. A monitor of an output is not an input: recording it would
// take the program's own sound for the learner's voice.
class AudioInputs final : public QObject, private PulseConnection::Listener {
    Q_OBJECT

public:
    struct Input {
        QString id;
        double sampleRate = 0;
        int channels = 0;
        friend bool operator==(const Input&, const Input&) = default;
    };

    // The process's list, made on the main thread; lives as long as the process.
    static AudioInputs& shared();

    // Reading the list connects again to a server that has come back or started since,
    // and waits up to the connection's answer time for it to tell its inputs.
    QStringList ids();
    // The server's default input, or the first input when its default is none of them;
    // absent without an input.
    std::optional<Input> defaultInput();

signals:
    // On the main thread, whenever the inputs or the default change, the server's coming
    // and going among them.
    void changed();

private:
    AudioInputs();
    void sync();
    void connected(pa_context* context) override;
    void eventArrived(pa_context* context, unsigned event, uint32_t index) override;
    void disconnected() override;
    void fetch(pa_context* context);
    void commit(std::vector<Input> inputs, QString defaultID);

    PulseConnection& m_connection;
    // Under the connection's lock.
    std::vector<Input> m_inputs;
    QString m_default;
    bool m_known = false;
    bool m_fetching = false;
    bool m_fetchAgain = false;
    std::vector<Input> m_fetched;
    QString m_fetchedDefault;
};
