/*
 * Turns the app model's Talk state into the maps the Talk list view binds to. setApp connects
 * every app signal that can change a row or the notice to rebuild. rebuild clears the notice, the
 * scene rows and the fallback lesson, refills them, then emits contentChanged once. setWidth only
 * recomputes the page layout and emits widthChanged, without rebuilding content. The three press
 * handlers forward to the app model and do nothing without one.
 */
#include "TalkListModel.h"

#include "AppModel.h"
#include "AvatarTile.h"
#include "HomeModel.h"
#include "ImageAssets.h"
#include "PageLayout.h"
#include "Place.h"
#include "TalkListContent.h"
#include "TextKeys.h"

void TalkListModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    // Dropping every connection from the old app keeps its signals from rebuilding this list after
    // the switch.
    if (m_app) disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (m_app) {
        // Everything the rows and the notice are made of.
        for (auto signal : {&AppModel::progressChanged, &AppModel::talkDoneChanged, &AppModel::talkScenesChanged,
                            &AppModel::consentChanged, &AppModel::settingsChanged, &AppModel::micStatusChanged,
                            &AppModel::cantTalkForNowChanged, &AppModel::checksDownChanged,
                            &AppModel::noMicrophoneChanged, &AppModel::restingUntilChanged, &AppModel::restingEnded})
            connect(m_app, signal, this, &TalkListModel::rebuild);
    }
    emit appChanged();
    // Rebuilds at once, so a new app, or none, shows without waiting for a signal; with no app the
    // lists stay empty.
    rebuild();
}

void TalkListModel::setWidth(double width)
{
    if (m_width == width) return;
    m_width = width;
    m_layout = PageLayout::layout(width);
    emit widthChanged();
}

void TalkListModel::rebuild()
{
    // Clearing first means a notice, row or lesson that no longer applies disappears instead of
    // lingering.
    m_notice.clear();
    m_noticeOpensPrivacy = false;
    m_current.clear();
    m_rows.clear();
    if (m_app) {
        if (const auto notice = m_app->talkNotice()) {
            m_notice = {{QStringLiteral("message"), notice->message},
                        {QStringLiteral("action"), notice->action.value_or(QString())}};
            m_noticeOpensPrivacy = notice->opensPrivacyPane;
        }
        const Course& course = m_app->course();
        bool anyOpen = false;
        for (const TalkRow& row : m_app->talkRows()) {
            // anyOpen records whether at least one row is open; below, it decides whether to offer
            // the current lesson instead.
            anyOpen = anyOpen || row.isOpen;
            const auto speaker = course.speaker(row.scene.castID);
            const QString partner = m_app->talkPartnerName(row.scene);
            const auto place = m_app->place(row.scene);
            // The initial, portrait and photograph fall back to empty strings when the speaker,
            // portrait or place is missing.
            m_rows.append(QVariantMap{
                {QStringLiteral("id"), row.scene.id},
                {QStringLiteral("title"), row.scene.title},
                {QStringLiteral("status"),
                 TalkListContent::statusLine(row.isOpen, row.isDone, row.scene.unitNumber, partner)},
                {QStringLiteral("isOpen"), row.isOpen},
                {QStringLiteral("isDone"), row.isDone},
                {QStringLiteral("initial"), speaker ? avatarInitial(speaker->name).value_or(QString()) : QString()},
                {QStringLiteral("portrait"), AvatarTile::portraitName(row.scene.castID).value_or(QString())},
                {QStringLiteral("photograph"), place ? ImageAssets::picture(Places::coverAsset(*place)) : QString()}});
        }
        // Only when no scene is open does the list point back to a lesson, taken from a HomeModel
        // of the course and progress; without a current lesson there, current stays empty.
        if (!anyOpen) {
            const HomeModel home(course, m_app->progress());
            if (home.current)
                m_current = {{QStringLiteral("title"), home.current->lesson.title},
                             {QStringLiteral("lessonID"), home.current->lesson.id}};
        }
    }
    emit contentChanged();
}

void TalkListModel::openScene(const QString& id)
{
    if (m_app) m_app->openTalkScene(id);
}

void TalkListModel::openLesson(const QString& id)
{
    if (m_app) m_app->open(Route::lesson(id));
}

void TalkListModel::noticeAction()
{
    if (!m_app) return;
    // No system privacy pane to send the learner to here: the app's microphone settings
    // say how to let the microphone in.
    if (m_noticeOpensPrivacy) {
        m_app->openSettings(SettingsTab::microphone);
        return;
    }
    // The tab comes from the block at the moment of the press, read fresh from the app; a block
    // without a tab opens the settings on the last tab selected.
    m_app->openSettings(TalkListContent::settingsTab(m_app->talkBlock()));
}
