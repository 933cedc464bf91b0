// Help, the end of a scene with its kept phrases and summary, and leaving the screen.
#include "Player.h"
#include "TakeStore.h"
#include "TalkSession.h"

#include "AnswerCheck.h"
#include "AppModel.h"
#include "DeviceReader.h"
#include "RelayRequest.h"
#include "SpeakingSession.h"
#include "TalkBlock.h"
#include "Tasks.h"
#include "Unicode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Help.

Async<> TalkSession::askHelp(QString english)
{
    // The coroutine gets the session as a QPointer, so it finds the session gone after the relay's
    // wait.
    return helpIn(this, std::move(english));
}

// The started task is dropped: helpIn guards itself after each await, and the help state it sets
// is what the view reads.
void TalkSession::startHelp(const QString& english)
{
    (void)startTask(m_app.scheduler(), askHelp(english));
}

Async<> TalkSession::helpIn(QPointer<TalkSession> self, QString english)
{
    if (!self) co_return;
    const QString text = trimmed(english);
    // A blank request does nothing. So does a second one while a request is out, because
    // m_helpWorking is set before the await and cleared only after the reply.
    if (text.isEmpty() || self->m_helpWorking) co_return;
    // Without talk consent nothing goes to the relay: the old help line is cleared and the
    // declined sentence shown in its place.
    if (self->m_app.consent().talk != DataConsent::Answer::agreed) {
        self->setHelpLine(std::nullopt);
        self->setHelpProblem(TalkBlocks::message(TalkBlock::talkDeclined, self->partnerName()));
        co_return;
    }
    self->setHelpWorking(true);
    self->setHelpProblem(std::nullopt);
    Unicode::Scalars scalars = Unicode::scalars(text);
    // The cut is counted in Unicode scalars, not QString units: a 130-scalar request is sent as
    // its first 120.
    if (qint64(scalars.size()) > maxHelpScalars) scalars.resize(size_t(maxHelpScalars));
    TalkClient& client = self->m_client;
    const std::expected<TalkLine, TalkFailure> result =
        co_await client.help(self->m_scene.id, Unicode::fromScalars(scalars));
    // The session may have been destroyed while the relay answered; nothing after this point may
    // touch it then.
    if (!self) co_return;
    self->setHelpWorking(false);
    if (result) {
        self->setHelpLine(*result);
        co_return;
    }
    self->setHelpLine(std::nullopt);
    const TalkFailure& failure = result.error();
    QString message;
    switch (failure.kind) {
    case TalkFailure::Kind::resting: {
        // The wait is clamped to at least one second and at most RelayRequest::maxRetryAfter, so 0
        // becomes 1 and the rest's end always lies after now.
        const qint64 seconds = std::clamp(failure.retryAfter, qint64(1), RelayRequest::maxRetryAfter);
        // A Problem is built only for its wording. m_problem is left alone, so a failed help
        // request never blocks the turn cycle.
        message = Problem{Problem::Kind::resting, self->m_app.now().addingSeconds(double(seconds))}.message(
            self->m_app.now(), self->m_app.calendar());
        break;
    }
    case TalkFailure::Kind::offline:
        // The offline and off sentences use no time, so an empty date and calendar are passed.
        message = Problem::of(Problem::Kind::offline).message({}, {});
        break;
    case TalkFailure::Kind::off:
        message = Problem::of(Problem::Kind::off).message({}, {});
        break;
    case TalkFailure::Kind::noLine:
        message = QStringLiteral("Try saying it another way.");
        break;
    case TalkFailure::Kind::bug:
    case TalkFailure::Kind::unavailable:
        message = QStringLiteral("That didn\u2019t come through. Try again in a moment.");
        break;
    }
    self->setHelpProblem(message);
}

std::optional<TalkSession::Entry> TalkSession::lastPartnerEntry() const
{
    // The search runs from the back, so the newest partner line wins; with no partner line yet the
    // result is nullopt and hearing slowly does nothing.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->role == Entry::Role::partner) return *it;
    return std::nullopt;
}

Async<> TalkSession::hearLastPartnerLineSlowly()
{
    return hearSlowlyIn(this);
}

void TalkSession::startHearLastPartnerLineSlowly()
{
    (void)startTask(m_app.scheduler(), hearLastPartnerLineSlowly());
}

Async<> TalkSession::hearSlowlyIn(QPointer<TalkSession> self)
{
    if (!self) co_return;
    const std::optional<Entry> entry = self->lastPartnerEntry();
    if (!entry) co_return;
    // Played slowly and marked as started by the learner; once it ends, the line counts as heard
    // slowly and its translation is shown.
    co_await voice(self, *entry, true, true);
    if (!self) co_return;
    self->setHeardSlowly(entry->id);
    // A whole new set goes through setTranslated rather than m_translated being edited in place.
    QSet<qint64> ids = self->m_translated;
    ids.insert(entry->id);
    self->setTranslated(std::move(ids));
}

// The end.

void TalkSession::finish(bool endedByLearner)
{
    // A second finish does nothing, so the phrases are kept and sent to Review only once.
    if (m_stage == Stage::end) return;
    if (m_endedByLearner != endedByLearner) {
        m_endedByLearner = endedByLearner;
        emit keptChanged();
    }
    // Recording, voices, late fetches and playback are stopped before the stage becomes end.
    // trackVoiceTask and voice also check for the end, so a voice arriving later is cancelled or
    // never played.
    m_speaking->cancel();
    if (m_prepSpeaking) m_prepSpeaking->cancel();
    for (const Task<>& task : m_voiceTasks)
        task.cancel();
    for (const Task<>& task : m_lateVoices)
        task.cancel();
    m_app.player().stop();
    setStage(Stage::end);
    m_app.takes().clear();
    // Only the learner's heard lines are checked against the scene's phrases.
    QStringList lines;
    for (const Entry& entry : m_entries)
        if (entry.role == Entry::Role::learner) lines.append(entry.japanese);
    // The answer checks take a while: they run on a worker, and the phrases go to Review
    // when they are done, whether or not the screen is still there.
    m_keepTask = startTask(m_app.scheduler(), keep(this, m_phrases, lines, m_app.course().lexicon(), &m_app));
    // The scene is marked done only when m_done was set during the conversation; ending early
    // leaves it undone.
    if (m_done) m_app.markTalkSceneDone(m_scene.id);
}

Async<> TalkSession::keep(QPointer<TalkSession> self, QList<Phrase> phrases, QStringList lines, Lexicon lexicon,
                          QPointer<AppModel> app)
{
    // Everything is captured by value, so the worker never reads the session, which may be gone by
    // the time it finishes.
    const auto work = [phrases, lines, lexicon] { return keptPhrases(phrases, lines, lexicon); };
    const QList<Phrase> kept = co_await Tasks::offMain(work);
    // The session may have been destroyed; Review still gets the phrases through the app, held by
    // its own QPointer.
    if (self && self->m_kept != kept) {
        self->m_kept = kept;
        emit self->keptChanged();
    }
    if (!app) co_return;
    app->addKeptToReview(kept);
}

QList<Phrase> TalkSession::keptPhrases(const QList<Phrase>& phrases, const QStringList& lines, const Lexicon& lexicon)
{
    QList<HeardTake> takes;
    // Each line is read into tokens once here, rather than again for every phrase.
    for (const QString& line : lines)
        takes.append(HeardTake{line, DeviceReader::read(line)});
    QList<Phrase> notSaid;
    QList<Phrase> said;
    for (const Phrase& phrase : phrases)
        (phraseWasSaid(phrase, takes, lexicon) ? said : notSaid).append(phrase);
    // Phrases not said come first and said ones after, each group in scene order. With 2 not said
    // and 3 said, the result is the 2 not said plus the first said one.
    QList<Phrase> ordered = notSaid + said;
    // A list of four or more is cut to its first three; three or fewer are kept whole.
    if (ordered.size() >= 4) ordered = ordered.mid(0, 3);
    return ordered;
}

bool TalkSession::phraseWasSaid(const Phrase& phrase, const QList<HeardTake>& lines, const Lexicon& lexicon)
{
    const QList<QStringList> accepted{phrase.acceptedAnswers()};
    for (const HeardTake& take : lines) {
        const AnswerCheck::Check check =
            AnswerCheck::check(take, accepted, true, lexicon, WorkBudget(WorkBudget::standardLimit));
        // The first line understood as any accepted answer counts the phrase as said; the lines
        // after it are not checked.
        if (check.details.result.isUnderstood()) return true;
    }
    return false;
}

QList<std::pair<TalkSceneInfo::Goal, bool>> TalkSession::goalSummary() const
{
    QList<std::pair<TalkSceneInfo::Goal, bool>> summary;
    for (const TalkSceneInfo::Goal& goal : m_scene.goals)
        summary.append({goal, m_met.contains(goal.id)});
    return summary;
}

QList<TalkSession::Entry> TalkSession::linesSaidWell() const
{
    QList<Entry> lines;
    for (const Entry& entry : m_entries)
        if (entry.role == Entry::Role::learner && entry.answered && entry.corrections.isEmpty()) lines.append(entry);
    return lines;
}

QList<TalkCorrection> TalkSession::allCorrections() const
{
    QList<TalkCorrection> all;
    for (const Entry& entry : m_entries)
        all += entry.corrections;
    return all;
}

void TalkSession::leave()
{
    // m_left is set first: voice, trackVoiceTask and saveVoice all check it, so work resuming
    // later neither plays nor writes.
    m_left = true;
    for (const Task<>& task : m_voiceTasks)
        task.cancel();
    for (const Task<>& task : m_lateVoices)
        task.cancel();
    // Unlike finish, leaving also cancels the turn still being sent.
    m_sendTask.cancel();
    m_speaking->cancel();
    if (m_prepSpeaking) m_prepSpeaking->cancel();
    m_app.player().stop();
    m_app.takes().clear();
    // A link in the folder's place is removed, never followed; removeRecursively does
    // not follow links inside it.
    const QFileInfo folder(m_voiceFolder);
    if (folder.isSymLink())
        QFile::remove(m_voiceFolder);
    else if (folder.isDir())
        (void)QDir(m_voiceFolder).removeRecursively();
}
