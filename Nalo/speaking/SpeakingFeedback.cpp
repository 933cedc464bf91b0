/*
 * Turns one speech outcome into the display values of the feedback block. The outcome is the one
 * set through setOutcome, or else the bound session's current phase outcome. Every setter, and
 * each phaseChanged of the session, ends in recompute. recompute clears all derived fields,
 * rebuilds them only for a verdict, then emits changed. The lighter getters (kind, verdict word,
 * message, symbol, in-head offer) read the outcome live instead of caching it. The static rows and
 * heardTopPadding forward to FeedbackLayout.
 */
#include "SpeakingFeedback.h"

#include "AppModel.h"
#include "DeviceReader.h"
#include "FeedbackHint.h"
#include "FeedbackLayout.h"
#include "HeardNormalizingWords.h"
#include "HeardRomaji.h"
#include "JapaneseText.h"
#include "Markup.h"
#include "SpeakingSession.h"
#include "Unicode.h"

namespace {

// Copies the course's romaji exceptions into a Romaji::Exceptions; with no app the result is
// empty, so romaji is worked out without exceptions.
Romaji::Exceptions exceptionsOf(const AppModel* app)
{
    Romaji::Exceptions exceptions;
    if (!app) return exceptions;
    const auto& map = app->course().romajiExceptions;
    for (auto it = map.begin(); it != map.end(); ++it)
        exceptions.insert(it.key(), it.value());
    return exceptions;
}

}

SpeakingFeedback::SpeakingFeedback(QObject* parent) : QObject(parent)
{
    // Setters only emit inputsChanged; this one connection routes every input change into
    // recompute.
    connect(this, &SpeakingFeedback::inputsChanged, this, &SpeakingFeedback::recompute);
}

void SpeakingFeedback::setApp(AppModel* app)
{
    if (m_app == app) return;
    m_app = app;
    emit inputsChanged();
}

void SpeakingFeedback::setSession(SpeakingSession* session)
{
    if (m_session == session) return;
    // Disconnecting the old session first keeps a replaced session's phase changes from
    // recomputing this block.
    disconnect(m_sessionConnection);
    m_session = session;
    if (session)
        m_sessionConnection = connect(session, &SpeakingSession::phaseChanged, this, &SpeakingFeedback::recompute);
    emit inputsChanged();
}

void SpeakingFeedback::setShowRomaji(bool show)
{
    if (m_showRomaji == show) return;
    m_showRomaji = show;
    emit inputsChanged();
}

void SpeakingFeedback::setQuiet(const QColor& quiet)
{
    if (m_quiet == quiet) return;
    m_quiet = quiet;
    emit inputsChanged();
}

void SpeakingFeedback::setOutcome(std::optional<SpeechOutcome> outcome)
{
    // No equality guard: setting the same outcome again still recomputes and emits changed.
    // Passing nullopt hands control back to the session.
    m_override = std::move(outcome);
    recompute();
}

std::optional<SpeechOutcome> SpeakingFeedback::outcome() const
{
    // The override wins even with no session; with neither, every derived getter returns its empty
    // value.
    if (m_override) return m_override;
    if (m_session) return m_session->phase().outcome;
    return std::nullopt;
}

QString SpeakingFeedback::kind() const
{
    const auto o = outcome();
    return o ? SpeechOutcome::rawValue(o->kind) : QString();
}

bool SpeakingFeedback::isVerdict() const
{
    const auto o = outcome();
    return o && o->isVerdict();
}

QString SpeakingFeedback::verdictWord() const
{
    const auto o = outcome();
    if (!o) return {};
    switch (o->kind) {
    case SpeechOutcome::Kind::understood:
        return QStringLiteral("Understood");
    case SpeechOutcome::Kind::close:
        return QStringLiteral("Almost");
    case SpeechOutcome::Kind::notQuite:
        return QStringLiteral("Not quite");
    default:
        return {};
    }
}

QVariant SpeakingFeedback::heardRomaji() const
{
    return m_heardRomaji ? QVariant::fromValue(*m_heardRomaji) : QVariant();
}

QString SpeakingFeedback::message() const
{
    const auto o = outcome();
    if (!o) return {};
    // Without an app the system clock and calendar are used, so an outcome's message can still be
    // formatted.
    const Date now = m_app ? m_app->now() : Date::now();
    const Calendar calendar = m_app ? m_app->calendar() : Calendar::system();
    return o->message(now, calendar).value_or(QString());
}

QString SpeakingFeedback::symbol() const
{
    const auto o = outcome();
    return o ? o->symbol() : QString();
}

bool SpeakingFeedback::offersInHead() const
{
    const auto o = outcome();
    return o && (o->kind == SpeechOutcome::Kind::noSpeech || o->kind == SpeechOutcome::Kind::unavailable);
}

void SpeakingFeedback::recompute()
{
    // Every derived field is reset first, so no outcome or a non-verdict leaves all of them empty.
    m_heardWords.clear();
    m_heardRomaji.reset();
    m_joinsParticles = false;
    m_heardLabel.clear();
    m_tip.reset();
    m_hint.clear();
    m_numbersNote = false;

    const auto o = outcome();
    if (o && o->isVerdict()) {
        const HeardDetails& details = o->details;
        const Romaji::Exceptions exceptions = exceptionsOf(m_app);
        const auto parsed = Markup::parse(o->answer);
        const bool notUnderstood = details.result.isNotUnderstood();

        // The heard line: display words for a miss, else the comparison's own line,
        // else the plain words of the text.
        if (notUnderstood && m_app) {
            // A miss is shown as the heard text normalised against the course lexicon, using the
            // device's reading of it; those words join particles.
            m_heardWords =
                HeardNormalizing::words(HeardTake{o->heard, DeviceReader::read(o->heard)}, m_app->course().lexicon());
            m_joinsParticles = true;
        }
        // When the miss gave no words, or it wasn't a miss, or there is no app, the comparison's
        // heard line is used; its romaji is worked out against the answer only when the result is
        // not a miss.
        if (m_heardWords.isEmpty() && !details.heardLine.isEmpty()) {
            m_heardWords = details.heardLine;
            m_joinsParticles = true;
            if (!notUnderstood) m_heardRomaji = HeardRomaji::heardLineRomaji(details.heardLine, o->answer, exceptions);
        }
        // Last resort: the plain words of the heard text, not joined.
        if (m_heardWords.isEmpty()) {
            m_heardWords = JapaneseText::plainWords(o->heard);
            m_joinsParticles = false;
        }

        // The spoken label of the heard block.
        if (!o->heard.isEmpty()) {
            m_heardLabel = QStringLiteral("Heard: ") + o->heard;
            const Unicode::Scalars scalars = Unicode::scalars(o->heard);
            // The back() call is reached only for non-empty text. A full stop is added unless the
            // text already ends in punctuation, so the spoken label ends as a sentence.
            if (!Unicode::isPunctuation(scalars.back())) m_heardLabel += u'.';
        } else {
            m_heardLabel = QStringLiteral("Heard: ");
        }
        // A close result with mismatches appends the answer words that were heard differently;
        // answer words come from the markup when it parses, else from the plain text. Duplicate
        // mismatch entries collapse in the set.
        if (details.result.isClose() && !details.result.mismatches.isEmpty()) {
            const QList<MarkupWord> answerWords = parsed ? parsed->words : JapaneseText::plainWords(o->answer);
            const QList<qint64>& mismatches = details.result.mismatches;
            m_heardLabel +=
                u' '
                + JapaneseText::heardDifferentlyLabel(answerWords, QSet<qint64>(mismatches.begin(), mismatches.end()));
        }

        // Tips exist only for close: the word tip needs parsed markup; the extra-word tip is tried
        // when that gives none.
        if (o->kind == SpeechOutcome::Kind::close) {
            if (parsed) m_tip = FeedbackHint::wordTip(parsed->words, details.result, details.heardWords);
            if (!m_tip) m_tip = FeedbackHint::extraTip(details.result, details.extraWords);
            if (m_tip) {
                // With romaji off the table is empty, so the hint is drawn without romaji.
                const auto table = m_showRomaji
                                       ? HeardRomaji::hintRomaji(o->answer, details.result, details.heardWords,
                                                                 details.extraWords, details.heardLine, exceptions)
                                       : QMap<QString, QString>{};
                m_hint = FeedbackHint::richText(*m_tip, table, m_quiet);
            }
        }
        // The numbers note is worked out for every verdict, not only close.
        m_numbersNote = HeardRomaji::answerHasDigits(o->answer, details.digitMatched);
    }
    emit changed();
}

QStringList SpeakingFeedback::rows(const QString& kind, bool heardLabel, bool listens, bool listensOnCard,
                                   bool compareReady, bool hasTip, bool numbersNote)
{
    return FeedbackLayout::rows({kind, heardLabel, listens, listensOnCard, compareReady, hasTip, numbersNote});
}

qreal SpeakingFeedback::heardTopPadding(bool labelled)
{
    return FeedbackLayout::heardTopPadding(labelled);
}
