/*
 * Starts a step screen's timed work on the app model's scheduler through one KeyedTask. Every path
 * ends in show(): the constructor, componentComplete, the view's shown signal, setLesson and, for
 * make-it-yours and your-turn only, a lesson position change. show() does nothing until the lesson
 * is valid, has an app and the view is on screen. setLesson and setView call leave() before they
 * change anything, so the old task stops first. The coroutines hold QPointers and check them, and
 * cancellation, again after every await, because the lesson or this object may go away during a
 * pause.
 */
#include "StepTasks.h"
#include "Player.h"
#include "ViewOnScreen.h"

#include "AppModel.h"
#include "LessonModel.h"
#include "Tasks.h"

#include <QQuickItem>

StepTasks::StepTasks(QObject* parent) : QObject(parent) {}

// Made in code, the object counts as complete at once, so it watches the view and starts straight
// away; made from QML, it waits for componentComplete.
StepTasks::StepTasks(LessonModel& lesson, View view, QObject* parent)
    : QObject(parent),
      m_lesson(&lesson),
      m_view(view),
      m_completed(true)
{
    watchView();
    connectLesson();
    show();
}

StepTasks::~StepTasks() = default;

// QML sets the properties before this call, and setLesson only stores its value while m_completed
// is false.
void StepTasks::componentComplete()
{
    m_completed = true;
    watchView();
    connectLesson();
    show();
}

void StepTasks::watchView()
{
    auto* item = qobject_cast<QQuickItem*>(parent());
    if (!item) return;
    // A second call replaces the earlier watcher, and with it that watcher's connection to show().
    m_onScreen = std::make_unique<ViewOnScreen>(item);
    connect(m_onScreen.get(), &ViewOnScreen::shown, this, &StepTasks::show);
}

bool StepTasks::viewShown() const
{
    // With no parent item there is nothing to wait for, so the view counts as shown.
    return !m_onScreen || m_onScreen->isShown();
}

void StepTasks::setLesson(LessonModel* lesson)
{
    if (m_lesson == lesson) return;
    leave();
    m_lesson = lesson;
    emit lessonChanged();
    if (!m_completed) return;
    connectLesson();
    show();
}

void StepTasks::setView(View view)
{
    if (m_view == view) return;
    leave();
    m_view = view;
    emit viewChanged();
    if (m_completed) show();
}

void StepTasks::connectLesson()
{
    // Disconnecting first leaves at most one position connection, whichever lesson came before.
    disconnect(m_positionConnection);
    if (!m_lesson) return;
    // A new item (cursor) is a new key; the same item keeps its task.
    m_positionConnection = connect(m_lesson, &LessonModel::positionChanged, this, [this] {
        if (m_view == View::MakeItYours || m_view == View::YourTurn) show();
    });
}

void StepTasks::setOpened(std::optional<qint64> opened)
{
    if (m_opened == opened) return;
    m_opened = opened;
    emit openedChanged();
}

void StepTasks::show()
{
    if (!m_lesson || !m_lesson->valid() || !m_lesson->app() || !viewShown()) return;
    // The task is made on the first show() that gets this far and is bound to that lesson's app
    // scheduler; a later lesson reuses it.
    if (!m_task) m_task = std::make_unique<KeyedTask<ItemKey>>(m_lesson->app()->scheduler());
    QPointer<LessonModel> lesson = m_lesson;
    const qint64 cursor = m_lesson->position().cursor;
    switch (m_view) {
    case View::None:
        return;
    case View::FirstListen:
        if (!m_lesson->heardLines().isEmpty() || m_lesson->isPlayingExchange()) return;
        // The key {0, empty} is the same on every call, so a repeated show() is the same item to
        // the task.
        m_task->show({0, QString()}, [lesson] { return firstListenIn(lesson); });
        return;
    case View::MakeItYours: {
        if (!m_lesson->currentPrompt()) return;
        QPointer<StepTasks> self(this);
        // Hands over this object rather than the lesson, because the result lands in this object's
        // m_opened.
        m_task->show({cursor, QString()}, [self] { return openingIn(self); });
        return;
    }
    case View::YourTurn: {
        const auto exchange = m_lesson->currentExchange();
        if (!exchange) return;
        // Keyed by cursor and partner line ID: cursor 4 with line "p-1", then cursor 5 with "p-1",
        // is a new key, so the line plays again.
        m_task->show({cursor, exchange->partner.id}, [lesson] { return partnerIn(lesson); });
        return;
    }
    }
}

void StepTasks::leave()
{
    if (m_task) m_task->leave();
}

Async<> StepTasks::firstListenIn(QPointer<LessonModel> lesson)
{
    if (!lesson) co_return;
    Scheduler& clock = lesson->app()->scheduler();
    co_await clock.sleep(firstListenDelay);
    if (Tasks::isCancelled() || !lesson) co_return;
    // The learner may have started something meanwhile: never play it twice.
    if (lesson->position().listenPhase > 0 || !lesson->heardLines().isEmpty() || lesson->isPlayingExchange()) co_return;
    lesson->playExchange(false);
}

Async<> StepTasks::openingIn(QPointer<StepTasks> self)
{
    if (!self || !self->m_lesson) co_return;
    Scheduler& clock = self->m_lesson->app()->scheduler();
    co_await clock.sleep(openingPause);
    if (Tasks::isCancelled() || !self || !self->m_lesson) co_return;
    // Records the cursor as it stands when the pause ends, not as it stood when the pause began.
    self->setOpened(self->m_lesson->position().cursor);
}

Async<> StepTasks::partnerIn(QPointer<LessonModel> lesson)
{
    if (!lesson) co_return;
    QPointer<AppModel> app = lesson->app();
    // The app is kept in a QPointer across the await because the player used below belongs to it.
    Scheduler& clock = app->scheduler();
    co_await clock.sleep(partnerDelay);
    if (Tasks::isCancelled() || !lesson || !app) co_return;
    const auto exchange = lesson->currentExchange();
    if (!exchange) co_return;
    co_await app->player().playLine(exchange->partner.id, exchange->partner.text, AudioSpeed::natural, app->course(),
                                    false);
    // Checked again after playback, so a screen left during the line does not mark the partner as
    // heard.
    if (Tasks::isCancelled() || !lesson) co_return;
    lesson->setPartnerHeard(true);
}
