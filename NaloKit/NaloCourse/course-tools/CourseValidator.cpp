/*
 * Runs the whole course check and the helpers it shares. validate builds a Validation and calls
 * run, which appends CourseIssue values in the order found. run checks duplicate ids, then the
 * cast, romaji exceptions, phrases, onboarding and each unit's lessons, in that order. Phrase ids
 * used by onboarding, sayIt, prompts and branches are collected in m_usedPhraseIDs along the way,
 * so the unused-phrase check has to come last. The parse, kana keys and plain-form result of each
 * text are cached in m_readings, so a text met many times is parsed once.
 */
#include "CourseValidator.h"

#include "Kana.h"
#include "Markup.h"
#include "ToolText.h"
#include "Unicode.h"

using Kind = CourseIssue::Kind;

namespace CourseValidator {

namespace {

// Ids given to findings that belong to no single course element.
const QString romajiExceptionsID = QStringLiteral("romajiExceptions");
const QString onboardingID = QStringLiteral("onboarding");

bool hasRepeat(const QList<QStringList>& lists)
{
    QSet<QStringList> seen;
    for (const QStringList& keys : lists) {
        // Lists repeat only when equal element by element: [a, b] twice repeats, while [a, b] and
        // [b, a] do not.
        if (seen.contains(keys)) return true;
        seen.insert(keys);
    }
    return false;
}

bool listHolds(const QStringList& texts, const QString& text)
{
    // Membership uses ToolText::same rather than ==.
    for (const QString& t : texts)
        if (ToolText::same(t, text)) return true;
    return false;
}

}

const QSet<QString>& knownPlaces()
{
    // The place names a unit or lesson may give; any other name yields unknownPlace.
    static const QSet<QString> places{
        QStringLiteral("hello"),    QStringLiteral("meet"),     QStringLiteral("cafe"),    QStringLiteral("market"),
        QStringLiteral("konbini"),  QStringLiteral("station"),  QStringLiteral("taxi"),    QStringLiteral("ramen"),
        QStringLiteral("shopping"), QStringLiteral("yakitori"), QStringLiteral("izakaya"), QStringLiteral("drugstore"),
        QStringLiteral("hotel"),
    };
    return places;
}

std::optional<QStringList> moraKeys(const QString& markup)
{
    auto line = Markup::parse(markup);
    // Returns nullopt for unparseable markup, so callers can tell it apart from an empty key list.
    if (!line) return std::nullopt;
    return Kana::keys(line->words);
}

QList<CourseIssue> validate(const Course& course, const QSet<QString>& allowed)
{
    Validation validation(course, allowed);
    validation.run();
    // The issues are moved out, since the Validation ends with this call.
    return std::move(validation.issues);
}

QStringList duplicateIDs(const Course& course)
{
    const QList<Line> lines = course.allLines();
    // Speakers, phrases, lines, prompts, lessons and units share one id space, so an id used by
    // two different kinds is a duplicate too.
    QStringList space;
    for (const Speaker& speaker : course.cast)
        space.append(speaker.id);
    for (const Phrase& phrase : course.phrases())
        space.append(phrase.id);
    for (const Line& line : lines)
        space.append(line.id);
    for (const Unit& unit : course.units()) {
        for (const Lesson& lesson : unit.lessons) {
            for (const Prompt& prompt : lesson.makeItYours)
                space.append(prompt.id);
            space.append(lesson.id);
        }
        space.append(unit.id);
    }

    QStringList result;
    ToolText::TextSet reported;
    ToolText::TextSet seen;
    for (const QString& id : space)
        if (!seen.insert(id) && reported.insert(id)) result.append(id);

    // The recordings of lines and phrases are files named after the id, natural and slow.
    const ToolText::TextSet firstPass = reported;
    ToolText::TextSet seenNames;
    const QString slow = QStringLiteral(".slow");
    auto visit = [&](const QString& id) {
        for (const QString& name : QStringList{id, id + slow}) {
            if (firstPass.contains(name)) continue;
            if (!seenNames.insert(name) && reported.insert(name)) result.append(name);
        }
    };
    for (const Line& line : lines)
        visit(line.id);
    for (const Phrase& phrase : course.phrases())
        visit(phrase.id);
    return result;
}

Validation::Reading& Validation::reading(const QString& text)
{
    auto it = m_readings.find(text);
    // A text's parse is stored on first sight; its keys and plain result start empty and are
    // filled on demand by keyLists and plain.
    if (it == m_readings.end()) it = m_readings.insert(text, Reading{Markup::parse(text), {}, {}});
    return *it;
}

QList<QStringList> Validation::keyLists(const QStringList& texts)
{
    QList<QStringList> out;
    for (const QString& text : texts) {
        Reading& r = reading(text);
        // Unparseable texts give no key list, so the result can be shorter than texts.
        if (!r.line) continue;
        if (!r.keys) r.keys = Kana::keys(r.line->words);
        out.append(*r.keys);
    }
    return out;
}

bool Validation::plain(const QString& text)
{
    Reading& r = reading(text);
    // An unparseable text is cached as not plain.
    if (!r.plain) r.plain = r.line && isPlainForm(*r.line);
    return *r.plain;
}

Validation::Validation(const Course& course, const QSet<QString>& allowed) : m_course(course), m_allowed(allowed)
{
    // An allow-list entry may hold several characters; each grapheme is allowed on its own, stored
    // by its key.
    for (const QString& entry : course.kanjiAllowList)
        for (const QString& character : Unicode::graphemes(entry))
            m_extraKanji.insert(ToolText::key(character));
}

std::optional<Phrase> Validation::requirePhrase(const QString& phraseID, const QString& reportID)
{
    // Looks up the phrase and reports unknownPhrase under reportID, the id of the element that
    // refers to it.
    auto phrase = m_course.phrase(phraseID);
    if (!phrase) issues.append(CourseIssue(Kind::unknownPhrase, reportID));
    return phrase;
}

void Validation::translationRule(const QString& translation, const QString& id)
{
    // A blank translation gets englishMissing rather than the emptyCopy that checkEnglish would
    // give.
    if (ToolText::isBlank(translation))
        issues.append(CourseIssue(Kind::englishMissing, id));
    else
        checkEnglish(translation, id);
}

void Validation::checkLine(const Line& line)
{
    // The speaker must be in the cast; the line's markup and translation are checked either way.
    if (!m_course.speaker(line.speaker)) issues.append(CourseIssue(Kind::unknownSpeaker, line.id));
    checkMarkup(line.text, line.id);
    translationRule(line.translation, line.id);
}

void Validation::run()
{
    // Duplicate ids come first in the issue list.
    for (const QString& id : duplicateIDs(m_course))
        issues.append(CourseIssue(Kind::duplicateID, id));

    for (const Speaker& speaker : m_course.cast) {
        checkEnglish(speaker.name, speaker.id);
        checkEnglish(speaker.role, speaker.id);
    }

    QStringList exceptionKeys = m_course.romajiExceptions.keys();
    // Keys are sorted by scalar, so these findings come out in scalar order rather than the map's
    // own order.
    ToolText::sortByScalar(exceptionKeys);
    for (const QString& key : exceptionKeys) {
        const auto line = Markup::parse(key);
        // A key must parse as exactly one markup word and map to non-blank romaji.
        if (!line || line->words.size() != 1 || ToolText::isBlank(m_course.romajiExceptions.value(key)))
            issues.append(CourseIssue(Kind::badRomajiException, key, romajiExceptionsID));
    }

    for (const Phrase& phrase : m_course.phrases()) {
        checkMarkup(phrase.text, phrase.id);
        translationRule(phrase.translation, phrase.id);
        if (phrase.note) checkEnglish(*phrase.note, phrase.id);
        for (const QString& answer : phrase.alsoAccepted)
            checkMarkup(answer, phrase.id);
        // alsoAcceptedRepeat is added when any two accepted answers give equal key lists;
        // unparseable answers are skipped.
        if (hasRepeat(keyLists(phrase.acceptedAnswers())))
            issues.append(CourseIssue(Kind::alsoAcceptedRepeat, phrase.id));
    }

    const Onboarding& onboarding = m_course.onboarding();
    for (const Line* line : {&onboarding.welcome, &onboarding.ask, &onboarding.served})
        checkLine(*line);
    // Both onboarding phrases must exist. Each of their accepted answers must not be plain, and
    // those findings carry the phrase id rather than onboarding.
    for (const QString& phraseID : {onboarding.orderPhraseID, onboarding.answerPhraseID}) {
        const auto phrase = m_course.phrase(phraseID);
        if (!phrase) {
            issues.append(CourseIssue(Kind::unknownPhrase, onboardingID));
            continue;
        }
        for (const QString& answer : phrase->acceptedAnswers())
            if (plain(answer)) issues.append(CourseIssue(Kind::plainFormInPoliteLesson, answer, phrase->id));
    }
    checkPlainForms({onboarding.welcome.text, onboarding.ask.text, onboarding.served.text}, onboardingID);
    // The onboarding phrases count as used even when they are unknown.
    m_usedPhraseIDs.insert(ToolText::key(onboarding.orderPhraseID));
    m_usedPhraseIDs.insert(ToolText::key(onboarding.answerPhraseID));

    qint64 position = 0;
    for (const Unit& unit : m_course.units()) {
        // Units must be numbered 1, 2, 3 and so on in the order course.units gives; numbers 1, 2,
        // 4 flag the third unit.
        ++position;
        if (unit.number != position) issues.append(CourseIssue(Kind::unitNumbering, unit.id));
        if (unit.lessons.isEmpty()) issues.append(CourseIssue(Kind::emptyUnit, unit.id));
        checkEnglish(unit.title, unit.id);
        checkEnglish(unit.situation, unit.id);
        if (unit.place && !knownPlaces().contains(*unit.place)) issues.append(CourseIssue(Kind::unknownPlace, unit.id));
        for (const Lesson& lesson : unit.lessons)
            checkLesson(lesson, unit);
    }

    // Runs after every lesson, so all uses are recorded; phrase ids are compared by key.
    for (const Phrase& phrase : m_course.phrases())
        if (!m_usedPhraseIDs.contains(ToolText::key(phrase.id)))
            issues.append(CourseIssue(Kind::sayItPhraseUnused, phrase.id));
}

void Validation::checkLesson(const Lesson& lesson, const Unit& unit)
{
    const QString& id = lesson.id;
    // Casual lessons in units numbered below casualThreshold are flagged.
    if (lesson.register_ == Register::casual && unit.number < casualThreshold)
        issues.append(CourseIssue(Kind::casualBeforeUnit10, id));

    if (lesson.register_ == Register::polite) {
        // Texts are gathered without repeats, so each plain text is reported once per lesson. The
        // order is listen lines, sayIt answers, prompt phrase answers, prompt accepted lists,
        // partner lines, then branch answers and replies.
        QStringList texts;
        ToolText::TextSet taken;
        auto gather = [&](const QString& text) {
            if (taken.insert(text)) texts.append(text);
        };
        for (const Line& line : lesson.listen)
            gather(line.text);
        // Unknown phrases add nothing here; they are reported further down.
        for (const QString& phraseID : lesson.sayIt)
            if (auto phrase = m_course.phrase(phraseID))
                for (const QString& answer : phrase->acceptedAnswers())
                    gather(answer);
        for (const Prompt& prompt : lesson.makeItYours)
            if (auto phrase = m_course.phrase(prompt.answerPhraseID))
                for (const QString& answer : phrase->acceptedAnswers())
                    gather(answer);
        for (const Prompt& prompt : lesson.makeItYours)
            for (const QString& answer : prompt.accepted)
                gather(answer);
        for (const ExchangeStep& step : lesson.yourTurn)
            gather(step.partner.text);
        for (const ExchangeStep& step : lesson.yourTurn)
            for (const Branch& branch : step.branches) {
                for (const QString& answer : branch.accepted)
                    gather(answer);
                if (branch.reply) gather(branch.reply->text);
            }
        checkPlainForms(texts, id);
    }

    if (lesson.place && !knownPlaces().contains(*lesson.place)) issues.append(CourseIssue(Kind::unknownPlace, id));
    checkEnglish(lesson.title, id);
    if (lesson.scene) checkEnglish(*lesson.scene, id);
    for (const Line& line : lesson.listen)
        checkLine(line);

    const Question& question = lesson.question;
    // A question needs exactly three options and an answer index from 0 to 2.
    if (question.options.size() != 3 || question.answer < 0 || question.answer > 2)
        issues.append(CourseIssue(Kind::badQuestion, id));
    checkEnglish(question.prompt, id);
    for (const QString& option : question.options)
        checkEnglish(option, id);
    checkEnglish(question.explanation, id);

    for (const QString& phraseID : lesson.sayIt) {
        // Each sayIt id is marked used even when it is unknown.
        if (!m_course.phrase(phraseID)) issues.append(CourseIssue(Kind::unknownPhrase, id));
        m_usedPhraseIDs.insert(ToolText::key(phraseID));
    }

    for (const Prompt& prompt : lesson.makeItYours) {
        checkEnglish(prompt.cue, prompt.id);
        checkAccepted(prompt.accepted, prompt.id);
        m_usedPhraseIDs.insert(ToolText::key(prompt.answerPhraseID));
        const auto phrase = requirePhrase(prompt.answerPhraseID, prompt.id);
        // The model phrase's text must be among the prompt's accepted answers, compared by
        // ToolText::same. An empty accepted list skips this check, since checkAccepted already
        // adds noAcceptedAnswer for it.
        if (phrase && !prompt.accepted.isEmpty() && !listHolds(prompt.accepted, phrase->text))
            issues.append(CourseIssue(Kind::answerNotAccepted, prompt.id));
    }

    for (const ExchangeStep& step : lesson.yourTurn) {
        // A step's findings are reported under its partner line's id.
        const QString& stepID = step.partner.id;
        checkLine(step.partner);
        checkEnglish(step.cue, stepID);
        if (step.branches.isEmpty()) issues.append(CourseIssue(Kind::noAcceptedAnswer, stepID));
        for (const Branch& branch : step.branches) {
            checkAccepted(branch.accepted, stepID);
            if (branch.reply) checkLine(*branch.reply);
            if (branch.modelPhraseID) {
                m_usedPhraseIDs.insert(ToolText::key(*branch.modelPhraseID));
                const auto phrase = requirePhrase(*branch.modelPhraseID, stepID);
                if (phrase && !branch.accepted.isEmpty() && !listHolds(branch.accepted, phrase->text))
                    issues.append(CourseIssue(Kind::answerNotAccepted, stepID));
            } else {
                // Every branch needs a model phrase.
                issues.append(CourseIssue(Kind::missingModelPhrase, stepID));
            }
        }

        // Branches overlap when an answer of one has the same key list as an answer of another;
        // the loops stop at the first overlap, so each step adds at most one issue.
        QList<QSet<QStringList>> keySets;
        for (const Branch& branch : step.branches) {
            const auto lists = keyLists(branch.accepted);
            keySets.append(QSet<QStringList>(lists.begin(), lists.end()));
        }
        bool overlap = false;
        for (qsizetype i = 0; i < keySets.size() && !overlap; ++i)
            for (qsizetype j = i + 1; j < keySets.size() && !overlap; ++j)
                overlap = keySets[i].intersects(keySets[j]);
        if (overlap) issues.append(CourseIssue(Kind::branchesOverlap, stepID));
    }

    const qint64 listen = lesson.listen.size();
    const qint64 sayIt = lesson.sayIt.size();
    // One lessonTooThin covers every count bound, including too many listen or sayIt items, not
    // only too few.
    if (listen < listenMinimum || listen > listenMaximum || sayIt < sayItMinimum || sayIt > sayItMaximum
        || lesson.makeItYours.size() < makeItYoursMinimum || lesson.yourTurn.size() < yourTurnMinimum)
        issues.append(CourseIssue(Kind::lessonTooThin, id));
}

}
