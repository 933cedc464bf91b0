/*
 * Backs the Talk scene screen by making one TalkSession for the app and scene ID and re-emitting
 * the session's and the app's changes as changed. Every property is read fresh from the session
 * and the app's current block. The session is made only once both an app and a non-empty scene ID
 * are set, and once made it is kept. While preparing, each phrase that comes into view is played
 * after a pause through a task keyed by the phrase index, and appeared and disappeared start and
 * stop this and the session. The said-well and correction lists are built only at the end stage.
 */
#include "TalkSceneModel.h"

#include "AppModel.h"
#include "AvatarTile.h"
#include "CorrectionMatching.h"
#include "CourseLines.h"
#include "JapaneseText.h"
#include "Place.h"
#include "Player.h"
#include "SpaceToTalk.h"
#include "TalkDemo.h"
#include "TalkLines.h"
#include "TalkListContent.h"
#include "TalkSceneContent.h"
#include "TalkServices.h"
#include "TalkSession.h"
#include "Tasks.h"
#include "TextKeys.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Each phrase is heard a moment after it comes into view; a newer phrase or leaving
// the scene cancels the wait.
Async<> playAfterPause(Scheduler& clock, QPointer<TalkSession> session)
{
    // The QPointer turns null if the session is destroyed during the 400 ms wait, so nothing plays
    // on a session that is gone.
    co_await clock.sleep(400ms);
    if (!session || Tasks::isCancelled()) co_return;
    session->startPlayPrepPhrase(false);
}

}

TalkSceneModel::TalkSceneModel(QObject* parent) : QObject(parent) {}

TalkSceneModel::~TalkSceneModel()
{
    // The autoplay task goes first, so no pending phrase play reaches the session while it leaves.
    m_autoPlay.reset();
    if (m_session) m_session->leave();
}

void TalkSceneModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    // Drops this model's connections from the old app, including the microphone-sheet handler.
    if (m_app) disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (m_app) {
        // Each of these app signals can change the block, so each one makes the view re-read every
        // changed property.
        for (auto signal : {&AppModel::consentChanged, &AppModel::settingsChanged, &AppModel::micStatusChanged,
                            &AppModel::checksDownChanged, &AppModel::noMicrophoneChanged,
                            &AppModel::restingUntilChanged, &AppModel::restingEnded})
            connect(m_app, signal, this, &TalkSceneModel::changed);
        // Player changes are kept apart, so only playingID refreshes when playback changes.
        connect(&m_app->player(), &Player::playingIDChanged, this, &TalkSceneModel::playingChanged);
        connect(m_app, &AppModel::showMicSheetChanged, this, [this] {
            // The microphone sheet takes the keyboard: a take held with Space is thrown away.
            if (!m_app || !m_app->showMicSheet() || !m_session) return;
            m_session->space()->interrupt();
        });
    }
    // Tries to make the session now that an app may be set; it still waits for a scene ID.
    make();
}

void TalkSceneModel::setSceneID(const QString& id)
{
    if (m_sceneID == id) return;
    m_sceneID = id;
    make();
}

void TalkSceneModel::make()
{
    if (m_session) return;  // a screen keeps the session it was made with
    // Without an app or a scene ID there is no session yet, but sessionChanged lets the view read
    // the empty properties.
    if (!m_app || m_sceneID.isEmpty()) {
        emit sessionChanged();
        return;
    }
    // makeSession can give none, for a scene the catalog doesn't hold; then no task or connections
    // are made, and the next app or scene ID change tries again.
    m_session = TalkServices::makeSession(*m_app, m_sceneID);
    if (m_session) {
        m_autoPlay = std::make_unique<KeyedTask<qint64>>(m_app->scheduler());
        for (auto signal : {&TalkSession::stageChanged, &TalkSession::entriesChanged, &TalkSession::prepChanged,
                            &TalkSession::metChanged, &TalkSession::keptChanged, &TalkSession::doneChanged})
            connect(m_session.get(), signal, this, &TalkSceneModel::changed);
        // follow runs on both prep and stage changes, so moving to a new phrase restarts the
        // autoplay and leaving prep stops it.
        connect(m_session.get(), &TalkSession::prepChanged, this, &TalkSceneModel::follow);
        connect(m_session.get(), &TalkSession::stageChanged, this, &TalkSceneModel::follow);
    }
    emit sessionChanged();
    emit changed();
}

void TalkSceneModel::follow()
{
    if (!m_session || !m_autoPlay) return;
    // Outside prep, or with no phrase to prepare, any pending play is dropped.
    if (m_session->stage() != TalkSession::Stage::prep || !m_session->prepPhrase()) {
        m_autoPlay->leave();
        return;
    }
    QPointer<TalkSession> session = m_session.get();
    Scheduler& clock = m_app->scheduler();
    // Keyed by the prep index, so showing a new index replaces the wait for the previous phrase;
    // the lambda holds the scheduler by reference and the session only through a QPointer.
    m_autoPlay->show(m_session->prepIndex(), [&clock, session] { return playAfterPause(clock, session); });
}

QString TalkSceneModel::title() const
{
    return m_session ? m_session->scene().title : QString();
}

QString TalkSceneModel::place() const
{
    if (!m_session || !m_app) return {};
    const auto place = m_app->place(m_session->scene());
    return place ? Places::rawValue(*place) : QString();
}

QString TalkSceneModel::content() const
{
    if (!m_session || !m_app) return {};
    // The block comes from the app on each call, so a new block shows as soon as changed fires.
    return TalkSceneContent::contentName(TalkSceneContent::content(m_session->stage(), m_app->talkBlock()));
}

QString TalkSceneModel::action() const
{
    if (!m_session || !m_app) return {};
    switch (TalkSceneContent::action(m_session->stage(), m_app->talkBlock())) {
    case TalkSceneContent::Action::skip:
        return QStringLiteral("skip");
    case TalkSceneContent::Action::end:
        return QStringLiteral("end");
    case TalkSceneContent::Action::none:
        return {};
    }
    return {};
}

QString TalkSceneModel::token() const
{
    if (!m_session) return {};
    // The entry count goes into the token, so each new entry gives a new token.
    return TalkSceneContent::spaceToken(m_session->stage(), m_session->prepIndex(), m_session->entries().size());
}

QString TalkSceneModel::blockMessage() const
{
    if (!m_session || !m_app) return {};
    const auto block = m_app->talkBlock();
    // The app's message for the block names the session's partner.
    return block ? m_app->talkBlockMessage(*block, m_session->partnerName()) : QString();
}

QVariantMap TalkSceneModel::prepPhrase() const
{
    if (!m_session || !m_app) return {};
    const auto phrase = m_session->prepPhrase();
    if (!phrase) return {};
    // words is the number of words in the phrase text, not the words themselves.
    return {{QStringLiteral("id"), phrase->id},
            {QStringLiteral("text"), phrase->text},
            {QStringLiteral("translation"), phrase->translation},
            {QStringLiteral("japanese"), CourseLines::japaneseLine(m_app->course(), phrase->text)},
            {QStringLiteral("words"), JapaneseText::wordTexts(phrase->text).size()}};
}

QString TalkSceneModel::prepCounter() const
{
    return m_session ? TalkSceneContent::prepCounter(m_session->prepIndex(), m_session->phrases().size()) : QString();
}

QString TalkSceneModel::prepNextTitle() const
{
    return m_session ? TalkSceneContent::prepNextTitle(m_session->prepIndex(), m_session->phrases().size()) : QString();
}

QString TalkSceneModel::goalsLine() const
{
    if (!m_session) return {};
    const auto& goals = m_session->scene().goals;
    // Counts the scene's goals whose IDs are in the met set; IDs in met that belong to no goal of
    // the scene are not counted.
    const qint64 met =
        std::count_if(goals.begin(), goals.end(), [&](const auto& goal) { return m_session->met().contains(goal.id); });
    return TalkSceneContent::goalsLine(met, goals.size());
}

QString TalkSceneModel::stillToDo() const
{
    if (!m_session) return {};
    QStringList open;
    for (const auto& goal : m_session->scene().goals)
        if (!m_session->met().contains(goal.id)) open.append(goal.label);
    return open.join(QStringLiteral(", "));
}

void TalkSceneModel::done()
{
    // Clearing the Talk path takes the app back to the list.
    if (m_app) m_app->setTalkPath({});
}

void TalkSceneModel::skip()
{
    // Outside prep, skip does nothing.
    if (m_session && m_session->stage() == TalkSession::Stage::prep) m_session->beginScene();
}

void TalkSceneModel::end()
{
    // End finishes with true; Return on a finished conversation finishes with false.
    if (m_session) m_session->finish(true);
}

void TalkSceneModel::appeared()
{
    if (!m_session || !m_app) return;
    // Registers this session as the app's active talk while the screen is shown.
    m_app->activeTalk = m_session.get();
    // The demo is applied at most once per model, and only when the app's options name the talk
    // screen.
    if (m_app->options().screen == QLatin1String("talk") && !m_appliedDemo) {
        m_appliedDemo = true;
        TalkDemo::apply(m_app->options().demo, *m_session);
    }
    // follow restarts autoplay for the phrase in view when the screen comes back.
    follow();
}

void TalkSceneModel::disappeared()
{
    // Stops the pending phrase play before the session leaves.
    if (m_autoPlay) m_autoPlay->leave();
    if (m_session) m_session->leave();
}

QString TalkSceneModel::blockAction() const
{
    if (!m_app) return {};
    const auto block = m_app->talkBlock();
    // The button shows only for a block that has a settings tab; other blocks leave the panel
    // without a button.
    return block && TalkListContent::settingsTab(block) ? QStringLiteral("Open Settings") : QString();
}

void TalkSceneModel::blockActionPressed()
{
    if (!m_app) return;
    // No system privacy pane here: the microphone block opens the app's microphone tab.
    if (const auto tab = TalkListContent::settingsTab(m_app->talkBlock())) m_app->openSettings(*tab);
}

void TalkSceneModel::returnPressed()
{
    if (!m_session) return;
    // Return does nothing in prep or when blocked; in the conversation it finishes only once the
    // session reports done.
    if (content() == QLatin1String("end"))
        done();
    else if (content() == QLatin1String("scene") && m_session->done())
        m_session->finish(false);
}

QVariantList TalkSceneModel::saidWell() const
{
    QVariantList out;
    // Empty outside the end stage, so these cards are built only for the summary.
    if (!m_session || !m_app || m_session->stage() != TalkSession::Stage::end) return out;
    for (const TalkSession::Entry& entry : m_session->linesSaidWell())
        out.append(
            QVariantMap{{QStringLiteral("id"), entry.id},
                        {QStringLiteral("line"), TalkLines::heard(m_app->course(), entry.heard, entry.japanese)}});
    return out;
}

QVariantList TalkSceneModel::corrections() const
{
    QVariantList out;
    if (!m_session || !m_app || m_session->stage() != TalkSession::Stage::end) return out;
    const Course& course = m_app->course();
    for (const TalkCorrection& correction : m_session->allCorrections()) {
        // saidWords looks for what was said among the entries; when found, those words count as
        // parsed, otherwise the said text's plain words show unparsed, and found tells the view
        // which.
        const auto words = CorrectionMatching::saidWords(correction, m_session->entries());
        QVariantMap said =
            words ? TalkLines::map(TalkLines::Shown{*words, std::nullopt, true})
                  : TalkLines::map(TalkLines::Shown{JapaneseText::plainWords(correction.said), std::nullopt, false});
        said.insert(QStringLiteral("found"), words.has_value());
        const TalkLines::Shown better = TalkLines::shown(course, correction.better);
        QVariantMap row;
        row.insert(QStringLiteral("said"), said);
        row.insert(QStringLiteral("better"), TalkLines::map(better));
        // Marks are given only when the better line parsed, since they index its parsed words; the
        // cache holds them per said and better pair.
        row.insert(QStringLiteral("marks"), better.parsed
                                                ? TalkLines::marks(m_marks.marks(correction.said, correction.better))
                                                : QVariantList());
        row.insert(QStringLiteral("why"), TalkLines::curly(correction.why));
        // The label uses the same said words and curled reason as the card, so the element reads
        // as it is shown.
        row.insert(QStringLiteral("label"),
                   TalkSceneContent::correctionCardLabel(
                       words ? *words : JapaneseText::plainWords(correction.said), better.words,
                       TalkLines::curly(correction.why)));
        out.append(row);
    }
    return out;
}

QVariantList TalkSceneModel::kept() const
{
    QVariantList out;
    if (!m_session || !m_app) return out;
    // Unlike the two lists above, kept has no stage check.
    for (const Phrase& phrase : m_session->kept())
        out.append(QVariantMap{{QStringLiteral("id"), phrase.id},
                               {QStringLiteral("line"), CourseLines::japaneseLine(m_app->course(), phrase.text)},
                               {QStringLiteral("translation"), phrase.translation}});
    return out;
}

QString TalkSceneModel::playingID() const
{
    return m_app ? m_app->player().playingID().value_or(QString()) : QString();
}

QString TalkSceneModel::partnerInitial() const
{
    if (!m_session || !m_app) return {};
    const auto speaker = m_app->course().speaker(m_session->scene().castID);
    return speaker ? avatarInitial(speaker->name).value_or(QString()) : QString();
}

QString TalkSceneModel::partnerPortrait() const
{
    return m_session ? AvatarTile::portraitName(m_session->scene().castID).value_or(QString()) : QString();
}

void TalkSceneModel::playKept(const QString& phraseID)
{
    if (!m_session || !m_app) return;
    // Plays only a phrase in the session's kept list, so an unknown ID does nothing; the started
    // task is not held.
    for (const Phrase& phrase : m_session->kept())
        if (phrase.id == phraseID) {
            (void)startTask(m_app->scheduler(), m_app->player().playLine(phrase.id, phrase.text, AudioSpeed::natural,
                                                                         m_app->course(), true));
            return;
        }
}
