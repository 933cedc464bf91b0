#pragma once
#include "Async.h"
#include "KeyedTask.h"
#include "LessonModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ViewOnScreen;

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

// The timed work a lesson step screen starts by itself, on the app model's scheduler,
// living as long as the screen that made it. Made inside an item (the step's view), it
// starts nothing before the first frame that shows that item: on a program's first start
// the window takes seconds to draw a new view, and the pauses below count from what the
// learner sees.
// - first listen: the exchange plays 0.7 s after the screen shows, unless a line was
//   heard or the exchange is already playing by then;
// - make it yours: 0.3 s after a prompt shows, `opened` becomes its cursor;
// - your turn: 0.5 s after an exchange shows, the partner's line plays once and the
//   lesson hears of it (`partnerHeard`).
// The prompt and exchange tasks are keyed by the item (the cursor, and for your turn the
// partner line too), so the same line met again as the next item plays again.
class StepTasks : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("LessonModel.h")
    Q_PROPERTY(LessonModel* lesson READ lesson WRITE setLesson NOTIFY lessonChanged)
    Q_PROPERTY(View view READ view WRITE setView NOTIFY viewChanged)
    // The cursor of the prompt whose opening pause has passed; -1: none.
    Q_PROPERTY(int opened READ openedInt NOTIFY openedChanged)
public:
    enum class View { None, FirstListen, MakeItYours, YourTurn };
    Q_ENUM(View)

    static constexpr std::chrono::milliseconds firstListenDelay{700};
    static constexpr std::chrono::milliseconds openingPause{300};
    static constexpr std::chrono::milliseconds partnerDelay{500};

    explicit StepTasks(QObject* parent = nullptr);
    // `parent`: the view, when it is an item.
    StepTasks(LessonModel& lesson, View view, QObject* parent = nullptr);
    ~StepTasks() override;

    void classBegin() override {}
    void componentComplete() override;

    LessonModel* lesson() const { return m_lesson; }
    void setLesson(LessonModel* lesson);
    View view() const { return m_view; }
    void setView(View view);
    std::optional<qint64> opened() const { return m_opened; }

    // Starts the view's task for what the lesson shows now (nothing new for the same item).
    void show();
    // The screen went away: its task stops.
    void leave();

signals:
    void lessonChanged();
    void viewChanged();
    void openedChanged();

private:
    using ItemKey = std::pair<qint64, QString>;
    int openedInt() const { return m_opened ? int(*m_opened) : -1; }
    void setOpened(std::optional<qint64> opened);
    void connectLesson();
    // Waits for the view (the parent item) to come on screen, when there is one.
    void watchView();
    bool viewShown() const;

    static Async<> firstListenIn(QPointer<LessonModel> lesson);
    static Async<> openingIn(QPointer<StepTasks> self);
    static Async<> partnerIn(QPointer<LessonModel> lesson);

    QPointer<LessonModel> m_lesson;
    View m_view = View::None;
    bool m_completed = false;
    std::optional<qint64> m_opened;
    std::unique_ptr<KeyedTask<ItemKey>> m_task;
    std::unique_ptr<ViewOnScreen> m_onScreen;
    QMetaObject::Connection m_positionConnection;
};
