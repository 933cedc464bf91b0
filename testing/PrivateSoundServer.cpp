/*
 * Builds a throwaway PulseAudio setup in a temporary folder: its configuration, a socket that
 * PULSE_SERVER points this process to, and a child environment cut off from the user's folders,
 * bus and display. start() launches the daemon and reads its merged output until it reports
 * readiness. kill() ends it without warning and keeps what it said. The destructor kills it and
 * restores the caller's PULSE_SERVER.
 */
#include "PrivateSoundServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

bool write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}

PrivateSoundServer::PrivateSoundServer()
    : m_program(QStandardPaths::findExecutable(QStringLiteral("pulseaudio"))),
      m_savedServer(qgetenv("PULSE_SERVER"))
{
    const QString socket = m_folder.filePath(QStringLiteral("native"));
    QDir(m_folder.path()).mkpath(QStringLiteral("config/pulse"));
    // An empty daemon configuration of the user's stands in for the system's.
    write(m_folder.filePath(QStringLiteral("config/pulse/daemon.conf")), {});
    write(m_folder.filePath(QStringLiteral("server.pa")),
          "load-module module-null-sink sink_name=speakers\n"
          "load-module module-null-source source_name=microphone\n"
          "load-module module-native-protocol-unix auth-anonymous=1 socket=" + socket.toLocal8Bit() + "\n"
          "set-default-sink speakers\n"
          "set-default-source microphone\n");
    // This process's clients are pointed at the socket even before start(), so they never reach
    // another server.
    qputenv("PULSE_SERVER", "unix:" + socket.toLocal8Bit());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_folder.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_folder.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), m_folder.filePath(QStringLiteral("state")));
    // The child's environment was copied after the qputenv above, so the daemon's own PULSE_SERVER
    // must be removed here.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("DISPLAY"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setProgram(m_program);
    // -n skips the default startup script, so only server.pa, named by -F, is loaded.
    m_process.setArguments({QStringLiteral("-n"), QStringLiteral("-F"), m_folder.filePath(QStringLiteral("server.pa")),
                            QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                            QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=no"),
                            QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=info")});
}

PrivateSoundServer::~PrivateSoundServer()
{
    kill();
    if (m_savedServer.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_savedServer);
}

QString PrivateSoundServer::unavailable() const
{
    if (m_program.isEmpty()) return QStringLiteral("no pulseaudio program (the Debian package pulseaudio, see scripts/setup)");
    if (!m_folder.isValid()) return QStringLiteral("no temporary folder for the server");
    return {};
}

bool PrivateSoundServer::start()
{
    // kill() first means a second start replaces a running server, and m_log holds only the new
    // run.
    if (!unavailable().isEmpty()) return false;
    kill();
    m_log.clear();
    m_process.start();
    if (!m_process.waitForStarted(5000)) return false;
    // The server says so once it takes clients.
    const QDeadlineTimer deadline(10000);
    while (!m_log.contains("Daemon startup complete.")) {
        // Gives up if the daemon exits before it reports readiness.
        if (m_process.state() != QProcess::Running || deadline.hasExpired()) return false;
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        m_log += m_process.readAll();
    }
    return true;
}

void PrivateSoundServer::kill()
{
    if (m_process.state() == QProcess::NotRunning) return;
    // On Unix this sends SIGKILL. The process gets up to 5 seconds to go, and its last output is
    // added to the log.
    m_process.kill();
    m_process.waitForFinished(5000);
    m_log += m_process.readAll();
}
