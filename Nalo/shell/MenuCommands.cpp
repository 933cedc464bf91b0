/*
 * Carries out the menu bar's commands on the app model, its update model and the focused lesson,
 * and signals QML when an item's title or enabled state may have changed. The can't-talk item
 * follows the lesson's app model when the lesson has one and the app's otherwise; watchCantTalk
 * reconnects to that model whenever app or lesson changes.
 */
#include "MenuCommands.h"

#include "AppModel.h"
#include "RootModel.h"
#include "UpdatesModel.h"

QString MenuCommands::cantTalkTitle(bool cantTalkForNow)
{
    // The title names what choosing the item does: while can't-talk is on, it offers speaking out
    // loud again.
    return cantTalkForNow ? QStringLiteral("Speak Out Loud") : QStringLiteral("Can\u2019t Talk Right Now");
}

void MenuCommands::setApp(AppModel* app)
{
    if (m_app == app) return;
    m_app = app;
    emit appChanged();
    watchCantTalk();
}

void MenuCommands::setLesson(LessonMenuTarget* lesson)
{
    if (m_lesson == lesson) return;
    // Every connection from the old lesson to this object goes.
    if (m_lesson) disconnect(m_lesson, nullptr, this, nullptr);
    m_lesson = lesson;
    if (m_lesson) {
        connect(m_lesson, &LessonMenuTarget::canGoOnChanged, this, &MenuCommands::canGoOnChanged);
        // When the lesson goes away, the menu re-reads its lesson state and the can't-talk source.
        connect(m_lesson, &QObject::destroyed, this, [this] {
            emit lessonChanged();
            emit canGoOnChanged();
            watchCantTalk();
        });
    }
    emit lessonChanged();
    emit canGoOnChanged();
    watchCantTalk();
}

AppModel* MenuCommands::lessonApp() const
{
    return m_lesson ? m_lesson->appModel() : nullptr;
}

void MenuCommands::watchCantTalk()
{
    disconnect(m_cantTalkConnection);
    AppModel* app = lessonApp();
    if (!app) app = m_app;
    if (app)
        m_cantTalkConnection =
            connect(app, &AppModel::cantTalkForNowChanged, this, &MenuCommands::cantTalkTitleChanged);
    // Emitted on every call, since the model it reads may have switched.
    emit cantTalkTitleChanged();
}

QString MenuCommands::cantTalkTitle() const
{
    const AppModel* app = lessonApp();
    if (!app) app = m_app;
    return cantTalkTitle(app && app->cantTalkForNow());
}

bool MenuCommands::hasUpdateItem() const
{
    return m_app && m_app->updates();
}

void MenuCommands::openSettings()
{
    if (m_app) m_app->setShowSettings(true);
}

void MenuCommands::checkForUpdates()
{
    // One item: it installs a verified update when one waits, otherwise it checks now and
    // opens the Updates tab, where the check shows its progress.
    UpdatesModel* updates = m_app ? qobject_cast<UpdatesModel*>(m_app->updates()) : nullptr;
    if (!updates) return;
    if (updates->canInstall()) {
        // A package the desktop could not take waits for the learner to install it by
        // hand: the Updates tab says where.
        UpdateController& controller = updates->controller();
        // install gives a package only when there is one; if the desktop cannot open it, the
        // Updates tab explains where it is.
        if (const auto package = controller.install(); package && !controller.open(*package))
            m_app->openSettings(SettingsTab::updates);
        return;
    }
    updates->startCheckNow();
    m_app->openSettings(SettingsTab::updates);
}

void MenuCommands::selectSection(const QString& section)
{
    if (!m_app) return;
    // An unknown section name does nothing.
    if (const auto tab = AppTabs::fromRawValue(section)) RootModel::select(*m_app, *tab);
}

void MenuCommands::toggleRomaji()
{
    if (m_app) m_app->setShowRomaji(!m_app->showRomaji());
}

void MenuCommands::playLine(bool slow)
{
    if (m_lesson) m_lesson->playCurrentLine(slow);
}

void MenuCommands::toggleCantTalk()
{
    // Only a lesson's app model is switched, though the title falls back to the app's.
    if (AppModel* app = lessonApp()) app->setCantTalkForNow(!app->cantTalkForNow());
}

void MenuCommands::next()
{
    if (m_lesson && m_lesson->canGoOn()) m_lesson->next();
}
