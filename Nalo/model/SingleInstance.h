#pragma once
#include "OwnedFolder.h"

#include <QObject>
#include <QString>

class QLocalServer;

// Keeps the program to one process per user: a second start would empty the first
// one's take and share folders and race it on the progress file. The first process
// holds a lock file and listens beside it; a later one finds the lock taken, asks the
// running one to come forward and leaves.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `folder` holds the lock and the socket: the user's runtime folder in the program.
    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder (private to the user), made when missing; empty when
    // there is none that is safely the user's.
    static QString standardFolder();

    enum class Outcome {
        acquired,       // this process is the one that runs; it listens for later starts
        heldByAnother,  // a live process holds the lock
        unavailable,    // no lock can be made here (no folder, or one that can't be written)
    };
    Outcome acquire();
    // Tells the running process that someone started the program again. Best effort:
    // false when it could not be reached.
    bool askRunningToComeForward(int timeoutMs = 1000) const;

    QString lockPath() const { return m_folder + QStringLiteral("/amvi.lock"); }
    QString socketPath() const { return m_folder + QStringLiteral("/amvi.socket"); }

signals:
    // A later start asked this process to show its window.
    void comeForwardRequested();

private:
    QString m_folder;
    OwnedFolder::Fd m_lock;
    QLocalServer* m_server = nullptr;
};
