#include "Tasks.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Where detached work hands its results to the main thread: an object of the
// application's, forgotten under the lock as it is destroyed, so that a worker that
// finishes while the application goes never posts to an object that is no more.
struct Mailbox {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

Mailbox& mailbox()
{
    // Never freed: a detached worker may finish while the program's statics are destroyed.
    static Mailbox* const box = new Mailbox;
    return *box;
}

std::atomic<int> running = 0;

}

namespace TaskDetail {

void openMainMailbox()
{
    Q_ASSERT(QCoreApplication::instance());
    Mailbox& box = mailbox();
    const std::lock_guard lock(box.mutex);
    if (box.receiver) return;
    box.receiver = new QObject(QCoreApplication::instance());
    QObject::connect(box.receiver, &QObject::destroyed, [] {
        const std::lock_guard gone(mailbox().mutex);
        mailbox().receiver = nullptr;
    });
}

bool postToMain(std::function<void()> deliver)
{
    Mailbox& box = mailbox();
    const std::lock_guard lock(box.mutex);
    if (!box.receiver) return false;
    QMetaObject::invokeMethod(box.receiver, std::move(deliver), Qt::QueuedConnection);
    return true;
}

void startDetached(std::function<std::function<void()>()> work)
{
    running += 1;
    std::thread([work = std::move(work)] {
        std::function<void()> deliver = work();
        running -= 1;
        postToMain(std::move(deliver));
    }).detach();
}

}

namespace Tasks {

int detachedWorkRunning()
{
    return running;
}

}
