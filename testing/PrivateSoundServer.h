#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A PulseAudio server of the test's own, started, killed and started again by the test:
// a null output ("speakers") and a null input ("microphone"), in a runtime folder of its
// own, with no system or user configuration. While it lives, the process's clients find
// it (and only it) through PULSE_SERVER, whether it runs or not.
class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Why no server can start here (no pulseaudio program); empty when one can.
    QString unavailable() const;
    // Starts the server and waits, at most a few seconds, until it takes clients.
    bool start();
    // Kills the server at once, as a crash or an update would, and waits for it to go.
    void kill();
    // What the server said, for a failure's message.
    QString log() const { return QString::fromLocal8Bit(m_log); }

private:
    QTemporaryDir m_folder;
    QString m_program;
    QProcess m_process;
    QByteArray m_log;
    QByteArray m_savedServer;
};
