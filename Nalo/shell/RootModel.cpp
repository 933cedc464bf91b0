/*
 * Decides what the window shows from the launch options and the app model's onboarding state,
 * stores and restores the section shown last in the user defaults, and keeps the Review badge in
 * step with the due phrases. setApp wires the app model's onboarding, tab and progress signals to
 * contentChanged, storeSection and refreshBadge, so the window only reads properties. start runs
 * once the window is up: it sets the locale, applies the test switches, and starts the delayed
 * resize and the update check as tasks on the app's scheduler, both cancelled when the object
 * goes.
 */
#include "RootModel.h"

#include "AppModel.h"
#include "Theme.h"
#include "UpdatesModel.h"

#include <QJsonValue>
#include <QLocale>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <chrono>

RootModel::Content RootModel::content(const LaunchOptions& options, bool onboarded, bool replaying)
{
    // The "components" switch comes before the onboarding state, so it shows even for a learner
    // who isn't onboarded.
    if (options.screen == QStringLiteral("components")) return Content::components;
    // Replaying wins over onboarded: onboarded and replaying gives the onboarding.
    if (onboarded && !replaying) return Content::sections;
    return Content::onboarding;
}

QString RootModel::contentName(Content content)
{
    switch (content) {
    case Content::components:
        return QStringLiteral("components");
    case Content::sections:
        return QStringLiteral("sections");
    case Content::onboarding:
        return QStringLiteral("onboarding");
    }
    // Reached only for a value outside the enumeration, which gets an empty name.
    return {};
}

void RootModel::select(AppModel& app, AppTab tab)
{
    app.setTab(tab);
    app.setSpeakPath({});
    app.setTalkPath({});
}

void RootModel::restore(AppModel& app, const QString& stored)
{
    // Any screen switch at all stops the restore, not only "components", so a switch's own screen
    // isn't overridden by the stored section.
    if (app.options().screen || !app.onboarded()) return;
    const auto tab = AppTabs::fromRawValue(stored);
    if (!tab) return;
    select(app, *tab);
}

std::optional<QSizeF> RootModel::windowSize(const QString& option)
{
    // Plain decimals only: digits with at most one point, no sign, exponent or spaces.
    static const QRegularExpression decimal(QStringLiteral("^(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    QList<qreal> numbers;
    // "1200X800" lowers to "1200x800" and gives 1200 and 800; "12xx34" drops the empty piece and
    // still gives two; "1e3x800" drops "1e3" and so gives nothing.
    for (const QString& piece : option.toLower().split(u'x', Qt::SkipEmptyParts)) {
        if (decimal.match(piece).hasMatch()) numbers.append(piece.toDouble());
    }
    // Three numbers fail as well: "1x2x3" gives nothing.
    if (numbers.size() != 2) return std::nullopt;
    return QSizeF(numbers[0], numbers[1]);
}

std::optional<SettingsTab> RootModel::settingsTabFromLaunchOption(const std::optional<QString>& demo)
{
    // An absent demo compares unequal to both, so it gives no tab.
    if (demo == QStringLiteral("privacy")) return SettingsTab::privacy;
    if (demo == QStringLiteral("updates")) return SettingsTab::updates;
    return std::nullopt;
}

QString RootModel::badgeText(qint64 due)
{
    return AppTabs::badge(AppTab::review, due).value_or(QString());
}

RootModel::~RootModel()
{
    // The resize task also checks its pointer after waking, so a task left running can't emit on a
    // destroyed object.
    m_resize.cancel();
    m_updateCheck.cancel();
}

void RootModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    // Every connection from the old model to this object goes before the new one is wired, so the
    // old model's signals stop reaching it.
    if (m_app) disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (m_app) {
        connect(m_app, &AppModel::onboardedChanged, this, &RootModel::contentChanged);
        connect(m_app, &AppModel::replayingOnboardingChanged, this, &RootModel::contentChanged);
        connect(m_app, &AppModel::tabChanged, this, &RootModel::storeSection);
        connect(m_app, &AppModel::progressChanged, this, &RootModel::refreshBadge);
    }
    // Content and badge depend on the new model even though none of its signals fired, so both are
    // announced here.
    emit appChanged();
    emit contentChanged();
    refreshBadge();
}

QString RootModel::content() const
{
    if (!m_app) return contentName(Content::onboarding);
    return contentName(content(m_app->options(), m_app->onboarded(), m_app->replayingOnboarding()));
}

void RootModel::refreshBadge()
{
    const QString badge = m_app ? badgeText(m_app->due().phrases.size()) : QString();
    // The signal goes out only for a real change, so each progress change doesn't redraw an
    // unchanged badge.
    if (badge == m_reviewBadge) return;
    m_reviewBadge = badge;
    emit reviewBadgeChanged();
}

void RootModel::select(const QString& section)
{
    if (!m_app) return;
    // A name that AppTabs doesn't know is ignored.
    if (const auto tab = AppTabs::fromRawValue(section)) select(*m_app, *tab);
}

void RootModel::restoreSection()
{
    if (!m_app) return;
    const QJsonValue stored = m_app->defaults().value(storedSectionKey);
    // A missing or non-string value falls back to "speak", which restore still refuses before
    // onboarding or under a screen switch.
    restore(*m_app, stored.isString() ? stored.toString() : QStringLiteral("speak"));
}

void RootModel::storeSection()
{
    // Only what the learner saw in the sections counts, and a screenshot run stores nothing.
    if (!m_app || !m_app->persists() || content() != contentName(Content::sections)) return;
    // Stored under the same key that restoreSection reads back.
    m_app->defaults().setValue(storedSectionKey, m_app->tabName());
}

void RootModel::start()
{
    // English typesetting for all text of the window, whatever the desktop's language:
    // the window's locale (number and date forms, Qt.locale()) is the program's own.
    QLocale::setDefault(Theme::englishTypesetting());
    // The locale is set even without a model, which only the switches and the check need.
    if (!m_app) return;
    if (m_app->options().screen == QStringLiteral("settings"))
        m_app->openSettings(settingsTabFromLaunchOption(m_app->options().demo));
    if (const auto& option = m_app->options().window) {
        if (const auto size = windowSize(*option)) {
            // An earlier pending resize is dropped, so a second start resizes once.
            m_resize.cancel();
            m_resize = startTask(m_app->scheduler(), resizeLater(this, m_app->scheduler(), *size));
        }
    }
    m_updateCheck.cancel();
    // A second start replaces the running check rather than adding one.
    m_updateCheck = startTask(m_app->scheduler(), checkForUpdates(m_app));
}

Async<> RootModel::checkForUpdates(QPointer<AppModel> app)
{
    // No updates model or no app: nothing to evaluate.
    if (!app || !app->updates()) co_return;
    if (!AppModel::mayCheckForUpdates(app->options(), QProcessEnvironment::systemEnvironment())) co_return;
    co_await app->updates()->evaluate();
}

Async<> RootModel::resizeLater(QPointer<RootModel> self, Scheduler& scheduler, QSizeF size)
{
    co_await scheduler.sleep(std::chrono::milliseconds(300));
    // Cancelled, or the model destroyed during the 300 ms wait: no resize is asked for.
    if (Tasks::isCancelled() || !self) co_return;
    emit self->resizeWindow(size.width(), size.height());
}

QVariantMap RootModel::romajiExceptions() const
{
    QVariantMap map;
    if (!m_app) return map;
    // Copied entry by entry into a map the window's script can read.
    for (auto it = m_app->course().romajiExceptions.cbegin(); it != m_app->course().romajiExceptions.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}
