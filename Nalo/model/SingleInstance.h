#pragma once
#include "OwnedFolder.h"
#include "Tasks.h"

#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;

// Keeps the program to one process per user: a second start would empty the first
// one's take and share folders and race it on the progress file, where the last save
// wins. The first process holds two locks: one on the progress file's folder itself,
// which has no name that a file deleted or planted by hand could take away, and a lock
// file in the runtime folder, which guards the takes there and the socket it listens on
// beside it. A later start finds either lock taken, asks the running one to come
// forward, waits for its answer and leaves.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `runtimeFolder` holds the runtime lock and the socket: the user's runtime folder in
    // the program. `dataFolder` is the folder of the progress file. Either may be empty
    // when there is none.
    SingleInstance(QString runtimeFolder, QString dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder (private to the user), made when missing; empty when
    // there is none that is safely the user's.
    static QString standardFolder();

    enum class Outcome {
        acquired,       // this process is the one that runs; it listens for later starts where it can
        heldByAnother,  // a live process holds a lock, or answers at the socket
        unavailable,    // no lock can be made in either folder: nothing tells whether another runs
    };
    Outcome acquire();

    // What the running process made of a later start's request to come forward.
    enum class Answer {
        cameForward,   // it showed its window and said so
        notAnswering,  // it took the request but said nothing in time (stopped, or hung)
        unreachable,   // nobody listens at the socket
    };
    // How long a later start waits for the running process's answer.
    static constexpr std::chrono::seconds answerTime{3};
    // Asks the running process to show its window, and waits for its answer on `clock`.
    Async<Answer> askRunningToComeForward(Scheduler& clock) const
    {
        return askToComeForward(m_folder.isEmpty() ? QString() : socketPath(), clock);
    }

    // The lock file's name in either folder.
    static constexpr char lockName[] = "amvi.lock";
    QString lockPath() const { return m_folder + u'/' + QLatin1String(lockName); }
    QString socketPath() const { return m_folder + QStringLiteral("/amvi.socket"); }
    // The text of the lock in the data folder, for a person who looks; the lock itself is
    // held on the folder.
    QString dataLockPath() const { return m_dataFolder + u'/' + QLatin1String(lockName); }

signals:
    // A later start asked this process to show its window. The start is told that it
    // came forward once the receivers have run.
    void comeForwardRequested();

private:
    Outcome lockDataFolder();
    Outcome lockRuntimeFolder();
    void listen();
    static Async<Answer> askToComeForward(QString socketPath, Scheduler& clock);

    QString m_folder;
    QString m_dataFolder;
    OwnedFolder::Fd m_dataLock;
    OwnedFolder::Fd m_lock;
    QLocalServer* m_server = nullptr;
};
