/*
 * Turns the running LessonModel and its speaking session into the values the say-it, make-it-yours
 * and your-turn screens bind to. setLesson connects every lesson signal that can change a reveal,
 * plus settings and the session's phase, to refresh. refresh asks StepRules for the current step's
 * reveal and scroller inputs, caches them, bumps a counter when the reveal differs, and emits
 * changed. Most other getters compute afresh from the lesson on each read and return the shared
 * none() map when there is nothing to show. The play methods start tasks on the app's scheduler
 * that nobody waits for.
 */
#include "StepItem.h"

#include "AppModel.h"
#include "CourseLines.h"
#include "JapaneseText.h"
#include "LessonModel.h"
#include "Player.h"
#include "SpeakingSession.h"
#include "Tasks.h"
#include "TextKeys.h"

namespace {

// These names feed the heading; any step other than the three named reads "Listen".
QString stepName(LessonStep step)
{
    switch (step) {
    case LessonStep::sayIt:
        return QStringLiteral("Say it");
    case LessonStep::makeItYours:
        return QStringLiteral("Make it yours");
    case LessonStep::yourTurn:
        return QStringLiteral("Your turn");
    default:
        return QStringLiteral("Listen");
    }
}

}

StepItem::StepItem(QObject* parent) : QObject(parent) {}

void StepItem::setLesson(LessonModel* lesson)
{
    if (m_lesson == lesson) return;
    // Removes every connection from the old lesson to this object at once, including the
    // speakingChanged lambda.
    if (m_lesson) disconnect(m_lesson, nullptr, this, nullptr);
    m_lesson = lesson;
    if (m_lesson) {
        // Each of these signals can change a step's reveal, so each one reruns refresh.
        for (auto signal :
             {&LessonModel::positionChanged, &LessonModel::showsModelAnswerChanged, &LessonModel::chosenBranchChanged,
              &LessonModel::shownAnswerChanged, &LessonModel::partnerHeardChanged, &LessonModel::partnerRevealedChanged,
              &LessonModel::inHeadChanged, &LessonModel::revealedChanged})
            connect(m_lesson, signal, this, &StepItem::refresh);
        // speakingChanged can mean a different session object, so the phase connection is rebuilt
        // before refreshing.
        connect(m_lesson, &LessonModel::speakingChanged, this, [this] {
            connectSession();
            refresh();
        });
        // Settings carry the text mode, which the your-turn reveal and partner text depend on.
        if (m_lesson->app()) connect(m_lesson->app(), &AppModel::settingsChanged, this, &StepItem::refresh);
    }
    // Also runs for a null lesson, so the old session's phase connection is dropped.
    connectSession();
    emit lessonChanged();
    refresh();
}

void StepItem::setOpened(int opened)
{
    if (m_opened == opened) return;
    m_opened = opened;
    // A new opened cursor can change the make-it-yours reveal.
    refresh();
}

void StepItem::connectSession()
{
    disconnect(m_phaseConnection);
    // m_session is a QPointer, so a destroyed session reads as null.
    m_session = m_lesson ? &m_lesson->speaking() : nullptr;
    if (m_session) m_phaseConnection = connect(m_session, &SpeakingSession::phaseChanged, this, &StepItem::refresh);
}

// Works the step's reveal out again; a different reveal than the last one is a new trigger.
void StepItem::refresh()
{
    using namespace StepRules;
    // Both flags start false, so an absent or invalid lesson clears the reveal without moving the
    // counter.
    bool different = false;
    bool has = false;
    if (m_lesson && m_lesson->valid()) {
        // An outcome exists only while the session is in its result phase.
        const auto now = outcome();
        switch (m_lesson->step()) {
        case LessonStep::sayIt: {
            // An in-head say-it counts as revealed only once the learner has revealed the phrase.
            const bool revealedInHead = m_lesson->inHead() && m_lesson->revealed();
            has = now.has_value() || revealedInHead;
            // Comparing with the stored values, which are then overwritten, makes the counter move
            // once per change rather than once per refresh.
            different = now != m_sayIt || revealedInHead != m_sayItRevealed;
            m_sayIt = now;
            m_sayItRevealed = revealedInHead;
            m_inputs = sayItInputs(now, revealedInHead);
            break;
        }
        case LessonStep::makeItYours: {
            const auto reveal = MakeItYoursReveal::of(now, m_lesson->showsModelAnswer(),
                                                      m_opened >= 0 && m_opened == m_lesson->position().cursor);
            has = reveal.has_value();
            different = reveal != m_makeItYours;
            m_makeItYours = reveal;
            m_inputs = makeItYoursInputs(reveal);
            break;
        }
        case LessonStep::yourTurn: {
            // Besides the outcome, this reveal depends on the shown answer, whether the chosen
            // branch has a reply line, the partner flags and the text mode.
            const auto reveal = YourTurnReveal::of(m_lesson->shownAnswer(), replyLineValue().has_value(),
                                                   m_lesson->chosenBranch(), now, m_lesson->partnerHeard(),
                                                   m_lesson->app()->settings().textMode, m_lesson->partnerRevealed());
            has = reveal.has_value();
            different = reveal != m_yourTurn;
            m_yourTurn = reveal;
            m_inputs = yourTurnInputs(reveal, now, modelPhraseValue().has_value());
            break;
        }
        default:
            break;
        }
    }
    // The counter moves only when the reveal changed and one still exists, so a reveal that
    // disappears does not fire the trigger.
    if (different && has) ++m_revealCount;
    m_hasReveal = has;
    // Emitted on every refresh, even when nothing differs.
    emit changed();
}

QVariant StepItem::revealTrigger() const
{
    // Undefined in QML while there is no reveal; otherwise it is the count, which differs for each
    // new reveal.
    return m_hasReveal ? QVariant(m_revealCount) : QVariant();
}

QString StepItem::heading() const
{
    if (!m_lesson || !m_lesson->valid()) return {};
    const LessonStep step = m_lesson->step();
    // The count is floored at 1, so the heading never reads "of 0"; for example, item 2 of 5 reads
    // "Say it, 2 of 5".
    return StepRules::heading(stepName(step), m_lesson->itemNumber(), std::max<qint64>(1, m_lesson->itemCount(step)));
}

int StepItem::cursor() const
{
    return m_lesson ? int(m_lesson->position().cursor) : 0;
}

std::optional<SpeechOutcome> StepItem::outcome() const
{
    if (!m_session) return std::nullopt;
    const auto& phase = m_session->phase();
    // Listening or any other phase has no outcome.
    if (phase.kind != SpeakingSession::PhaseKind::result) return std::nullopt;
    return phase.outcome;
}

QString StepItem::outcomeKind() const
{
    const auto now = outcome();
    return now ? SpeechOutcome::rawValue(now->kind) : QString();
}

// What the screens get for "none": no id, and Japanese without words, so that the
// Japanese text views bound to it always get a list of words.
QVariantMap StepItem::none() const
{
    return {{QStringLiteral("japanese"), CourseLines::japaneseLine(Course(), QString())}};
}

QVariantMap StepItem::phraseMap(const Phrase& phrase) const
{
    const Course& course = m_lesson->app()->course();
    // words is the number of words JapaneseText finds in the phrase's text.
    return {{QStringLiteral("id"), phrase.id},
            {QStringLiteral("text"), phrase.text},
            {QStringLiteral("translation"), phrase.translation},
            {QStringLiteral("japanese"), CourseLines::japaneseLine(course, phrase.text)},
            {QStringLiteral("words"), JapaneseText::wordTexts(phrase.text).size()}};
}

QVariantMap StepItem::lineMap(const Line& line) const
{
    // A speaker id missing from the course leaves name, role and initial empty.
    const auto speaker = m_lesson->app()->course().speaker(line.speaker);
    return {{QStringLiteral("id"), line.id},
            {QStringLiteral("speaker"), line.speaker},
            {QStringLiteral("text"), line.text},
            {QStringLiteral("translation"), line.translation},
            {QStringLiteral("name"), speaker ? speaker->name : QString()},
            {QStringLiteral("role"), speaker ? speaker->role : QString()},
            {QStringLiteral("initial"), speaker ? avatarInitial(speaker->name).value_or(QString()) : QString()},
            {QStringLiteral("japanese"), CourseLines::japaneseLine(m_lesson->app()->course(), line.text)}};
}

QVariantMap StepItem::phrase() const
{
    if (!m_lesson) return none();
    const auto phrase = m_lesson->currentPhrase();
    return phrase ? phraseMap(*phrase) : none();
}

QList<int> StepItem::marks() const
{
    QList<int> marks;
    // The marks are the mismatching word indexes of a close outcome, narrowed from qint64 to int
    // for QML; any other outcome gives none.
    for (qint64 word : StepRules::closeMarks(outcome()))
        marks.append(int(word));
    return marks;
}

bool StepItem::hidden() const
{
    // True only on say-it when the phrase is said in the head and not yet revealed.
    return m_lesson && m_lesson->step() == LessonStep::sayIt && m_lesson->inHead() && !m_lesson->revealed();
}

QString StepItem::cue() const
{
    if (!m_lesson) return {};
    // A prompt's cue wins over an exchange's; with neither, the cue is empty.
    if (const auto prompt = m_lesson->currentPrompt()) return prompt->cue;
    if (const auto exchange = m_lesson->currentExchange()) return exchange->cue;
    return {};
}

QVariantMap StepItem::modelAnswer() const
{
    // Stays none until the lesson shows the model answer, and also when the prompt's answer phrase
    // id is not in the course.
    if (!m_lesson || !m_lesson->showsModelAnswer()) return none();
    const auto prompt = m_lesson->currentPrompt();
    if (!prompt) return none();
    const auto phrase = m_lesson->app()->course().phrase(prompt->answerPhraseID);
    return phrase ? phraseMap(*phrase) : none();
}

QVariantMap StepItem::partner() const
{
    if (!m_lesson) return none();
    const auto exchange = m_lesson->currentExchange();
    return exchange ? lineMap(exchange->partner) : none();
}

bool StepItem::partnerTextShown() const
{
    // Without an app, the partner's text shows.
    if (!m_lesson || !m_lesson->app()) return true;
    return StepRules::partnerTextShown(m_lesson->app()->settings().textMode, m_lesson->partnerRevealed(),
                                       m_lesson->partnerHeard());
}

std::optional<Line> StepItem::replyLineValue() const
{
    if (!m_lesson) return std::nullopt;
    const auto exchange = m_lesson->currentExchange();
    const auto branch = m_lesson->chosenBranch();
    // The chosen branch must index the exchange's branches; a negative or too-large index gives no
    // reply, for example branch 2 of two branches.
    if (!exchange || !branch || *branch < 0 || *branch >= exchange->branches.size()) return std::nullopt;
    return exchange->branches.at(*branch).reply;
}

QVariantMap StepItem::replyLine() const
{
    const auto line = replyLineValue();
    return line ? lineMap(*line) : none();
}

QString StepItem::replyLabel() const
{
    const auto line = replyLineValue();
    if (!line) return {};
    const auto speaker = m_lesson->app()->course().speaker(line->speaker);
    return (speaker ? speaker->name : QString()) + QStringLiteral(" answers");
}

std::optional<Phrase> StepItem::modelPhraseValue() const
{
    // A lesson said in the head never has a model phrase.
    if (!m_lesson || m_lesson->inHead()) return std::nullopt;
    const auto& shown = m_lesson->shownAnswer();
    const auto branch = m_lesson->chosenBranch();
    if (!shown || !branch) return std::nullopt;
    const auto phrase = m_lesson->answerPhrase(*branch);
    // The shown answer must equal the branch's answer phrase text exactly; otherwise it is exposed
    // alone through shownAnswer().
    if (!phrase || phrase->text != *shown) return std::nullopt;
    return phrase;
}

QVariantMap StepItem::modelPhrase() const
{
    const auto phrase = modelPhraseValue();
    return phrase ? phraseMap(*phrase) : none();
}

QVariantMap StepItem::shownAnswer() const
{
    if (!m_lesson || !m_lesson->shownAnswer()) return none();
    return {
        {QStringLiteral("text"), *m_lesson->shownAnswer()},
        {QStringLiteral("japanese"), CourseLines::japaneseLine(m_lesson->app()->course(), *m_lesson->shownAnswer())}};
}

void StepItem::playClip(const QString& id, const QString& text, bool slow)
{
    if (!m_lesson || !m_lesson->app()) return;
    // The app is captured as a QPointer so the coroutine can check that it still exists when it
    // runs.
    QPointer<AppModel> app = m_lesson->app();
    // Nobody keeps the task: the player stops the clip it was playing when another starts.
    const auto body = [app, id, text, slow]() -> Async<> {
        if (!app) co_return;
        // slow selects AudioSpeed::slow, otherwise natural.
        co_await app->player().playLine(id, text, slow ? AudioSpeed::slow : AudioSpeed::natural, app->course(), true);
    };
    startTask(app->scheduler(), body);
}

void StepItem::playPhrase(bool slow)
{
    if (!m_lesson) return;
    // Does nothing when there is no current phrase.
    if (const auto phrase = m_lesson->currentPhrase()) playClip(phrase->id, phrase->text, slow);
}

void StepItem::playModelAnswer(bool slow)
{
    if (!m_lesson) return;
    const auto prompt = m_lesson->currentPrompt();
    if (!prompt) return;
    // A missing answer phrase plays nothing.
    if (const auto phrase = m_lesson->app()->course().phrase(prompt->answerPhraseID))
        playClip(phrase->id, phrase->text, slow);
}

void StepItem::revealPartner()
{
    // Only sets the lesson's flag; partnerTextShown and the your-turn reveal read it from there.
    if (m_lesson) m_lesson->setPartnerRevealed(true);
}
