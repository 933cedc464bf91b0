#pragma once
#include "Async.h"
#include "KeyedTask.h"
#include "OnboardingFlow.h"
#include "SoundPalette.h"
#include "Task.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppModel;
#include "OnboardingActions.h"

// What the onboarding screen keeps besides its drawing: the running flow, the interface
// sounds, the beat task keyed by the beat, the press and release moments, the result
// presentation after each published result, and the share dialog. The screen's QML
// makes one, gives it the app model and binds to its flow and actions; tests build it
// directly. Main thread only.
class OnboardingScreen : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ appPointer WRITE setApp NOTIFY flowChanged)
    Q_PROPERTY(OnboardingFlow* flow READ flow NOTIFY flowChanged)
    Q_PROPERTY(OnboardingActions* actions READ actions NOTIFY flowChanged)
    // The window the share dialog is shown over; none: the share file is let go at once.
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // Grows by one with every landing tile (the desktop has no haptics; stage and column may follow it).
    Q_PROPERTY(qint64 locks READ locks NOTIFY locksChanged)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    explicit OnboardingScreen(QObject* parent = nullptr);
    // For tests: the flow made at once, sounds through `sounds` into `soundsDirectory`.
    OnboardingScreen(AppModel& app, std::shared_ptr<SoundService> sounds, QString soundsDirectory,
                     QObject* parent = nullptr);
    ~OnboardingScreen() override;

    void classBegin() override {}
    void componentComplete() override;

    AppModel* appPointer() const { return m_app; }
    void setApp(AppModel* app);
    OnboardingFlow* flow() const { return m_flow; }
    OnboardingActions* actions() const { return m_actions; }
    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    qint64 locks() const { return m_locks; }
    static QString title() { return QStringLiteral("Welcome to Amvi"); }
    SoundPalette* palette() const { return m_palette.get(); }
    const Task<>& resultTask() const { return m_resultTask; }

    // The factor the 1000 × 680 stage is drawn at in a window of that size.
    Q_INVOKABLE static double stageScale(double width, double height);
    static QString soundsDirectory() { return SoundPalette::cacheDirectory(); }

    // On screen: registers the flow, starts the beat task and, under the test switch,
    // the demo walk. Leaving cancels the beat task and the result presentation.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();

    void skip();
    void continueFromHear();
    void share();
    void clearShareFile();
    void notePhase();
    void startResult();

    // The presentation's timings (seconds) for `reduce`.
    static double firstTile(bool reduce) { return reduce ? 0.06 : 0.46; }
    static double tileStep(bool reduce) { return reduce ? 0.06 : 0.3; }
    static double settle(bool reduce) { return reduce ? 0.3 : 0.45; }
    static double lastTile(qint64 n, bool reduce) { return reduce ? 0.06 * double(n) : 0.46 + 0.3 * double(n - 1); }

signals:
    void flowChanged();
    void windowChanged();
    void reduceMotionChanged();
    void locksChanged();

private:
    struct Snapshot {
        OnboardingFlow::Beat beat;
        qint64 tiles = 0;
        bool understood = false;
        bool replay = false;
        bool advance = false;
        bool reduce = false;
    };
    void makeFlow();
    void watchSession();
    void showBeat();
    void setLocks(qint64 locks);
    static Async<bool> guardedWait(QPointer<OnboardingFlow> flow, Scheduler& clock, double seconds,
                                   OnboardingFlow::Beat beat);
    static Async<> playResult(QPointer<OnboardingScreen> self, QPointer<OnboardingFlow> flow, Snapshot snapshot);
    static Async<> shareIn(QPointer<OnboardingScreen> self, QPointer<OnboardingFlow> flow);
    static Async<> walkDemo(QPointer<OnboardingFlow> flow, qint64 target);

    AppModel* m_app = nullptr;
    QPointer<OnboardingFlow> m_flow;
    OnboardingActions* m_actions = nullptr;
    QPointer<QQuickWindow> m_window;
    std::shared_ptr<SoundService> m_sounds;
    QString m_soundsDirectory;
    std::unique_ptr<SoundPalette> m_palette;
    std::unique_ptr<KeyedTask<OnboardingFlow::Beat>> m_beatTask;
    Task<> m_resultTask;
    Task<> m_demo;
    QMetaObject::Connection m_phaseWatch;
    bool m_reduceMotion = false;
    bool m_shown = false;
    bool m_wantsShown = false;
    qint64 m_locks = 0;
};
