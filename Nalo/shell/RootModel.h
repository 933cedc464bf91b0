#pragma once
#include "AppModel.h"
#include "AppTab.h"
#include "LaunchOptions.h"
#include "SettingsTab.h"
#include "Tasks.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the window shows and how the sections are chosen: the onboarding until the
// learner is onboarded (and while it is replayed), otherwise the three sections, opened
// on the one shown last. Also runs the window's start-up work: the settings and
// window-size test switches and the update check.
class RootModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY appChanged)
    // "components", "sections" or "onboarding".
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    // The Review segment's badge; empty for none.
    Q_PROPERTY(QString reviewBadge READ reviewBadge NOTIFY reviewBadgeChanged)
public:
    enum class Content { components, sections, onboarding };

    // The scene storage key of the section shown last.
    static constexpr QLatin1String storedSectionKey{"vorsa.section"};

    static Content content(const LaunchOptions& options, bool onboarded, bool replaying);
    static QString contentName(Content content);
    // The selection routine of the switcher and the View menu: the section, at the root
    // of its stack, and the other stack back at its root too.
    static void select(AppModel& app, AppTab tab);
    // Opens the stored section at its root; nothing under a screen switch, before the
    // onboarding is done, or for a stored value that names no section.
    static void restore(AppModel& app, const QString& stored);
    // "1200x800" → 1200 × 800, "1180.5x780" → 1180.5 × 780: lower-cased, split at every
    // "x", empty pieces dropped, pieces that are not decimal numbers dropped; exactly two
    // numbers or nothing.
    static std::optional<QSizeF> windowSize(const QString& option);
    // The settings tab a "settings" screenshot opens on: "privacy" or "updates".
    static std::optional<SettingsTab> settingsTabFromLaunchOption(const std::optional<QString>& demo);
    static QString badgeText(qint64 due);

    using QObject::QObject;
    ~RootModel() override;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    QString content() const;
    QString reviewBadge() const { return m_reviewBadge; }

    Q_INVOKABLE void select(const QString& section);
    // The sections came on screen: restore the section shown last.
    Q_INVOKABLE void restoreSection();
    // The window is on screen: its typesetting language, the test switches and the
    // update check.
    Q_INVOKABLE void start();
    // Reads the due count again (the badge follows the progress).
    Q_INVOKABLE void refreshBadge();
    // The course's per-word romaji overrides, for the window's environment.
    Q_INVOKABLE QVariantMap romajiExceptions() const;

signals:
    void appChanged();
    void contentChanged();
    void reviewBadgeChanged();
    // The window-size test switch: give the window this content size and centre it.
    void resizeWindow(qreal width, qreal height);

private:
    static Async<> resizeLater(QPointer<RootModel> self, Scheduler& scheduler, QSizeF size);
    // The once-a-day update evaluation, when the run allows it.
    static Async<> checkForUpdates(QPointer<AppModel> app);
    void storeSection();

    QPointer<AppModel> m_app;
    QString m_reviewBadge;
    // Both end with the root view.
    Task<> m_resize;
    Task<> m_updateCheck;
};
