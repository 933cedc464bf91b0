/*
 * Implements the course value: id lookups, the walk over every line, romaji and voice text for
 * markup, the cached lexicon and the list of recordings, plus JSON and hashing. Markup strings go
 * through Markup::parse or Markup::displayLine and then to Romaji or VoiceText; a parse failure
 * gives an empty result. The lexicon is built from phrases, onboarding and units, so each setter
 * and each non-copy constructor gives the course a new shared LexiconCache, which lexicon() fills
 * on first use under its lock. audioItems reads the lexicon once and turns each line and phrase
 * into a natural and a slow recording.
 */
#include "Course.h"

#include "Markup.h"
#include "Romaji.h"
#include "VoiceText.h"

#include <utility>

namespace {

// Rebuilt from romajiExceptions on every romaji call, so edits to that public map take effect at
// once with no cache to renew.
Romaji::Exceptions exceptionTable(const QMap<QString, QString>& exceptions)
{
    Romaji::Exceptions table;
    table.reserve(exceptions.size());
    for (auto it = exceptions.begin(); it != exceptions.end(); ++it)
        table.insert(it.key(), it.value());
    return table;
}

QString voiceTextOf(const std::expected<MarkupLine, MarkupError>& parsed, const Lexicon& lexicon)
{
    // Markup that fails to parse gives an empty string rather than an error, so callers such as
    // audioItems still list it.
    return parsed ? VoiceText::text(*parsed, lexicon) : QString();
}

template <class T>
std::optional<T> firstWithID(const QList<T>& list, const QString& id)
{
    for (const T& element : list)
        if (element.id == id) return element;
    return std::nullopt;
}

}

// Every constructor but the copies makes its own cache, because lexicon() dereferences it without
// a check.
Course::Course() : m_lexiconCache(std::make_shared<LexiconCache>()) {}

Course::Course(qint64 version, QList<Speaker> cast, QList<Phrase> phrases, Onboarding onboarding, QList<Unit> units,
               QMap<QString, QString> romajiExceptions, QStringList kanjiAllowList)
    : version(version),
      cast(std::move(cast)),
      romajiExceptions(std::move(romajiExceptions)),
      kanjiAllowList(std::move(kanjiAllowList)),
      m_phrases(std::move(phrases)),
      m_onboarding(std::move(onboarding)),
      m_units(std::move(units)),
      m_lexiconCache(std::make_shared<LexiconCache>())
{}

void Course::setPhrases(QList<Phrase> phrases)
{
    m_phrases = std::move(phrases);
    // Renewed after the assignment: the old cache, still held by earlier copies, keeps the lexicon
    // of the old phrases.
    renewLexiconCache();
}

void Course::setOnboarding(Onboarding onboarding)
{
    m_onboarding = std::move(onboarding);
    renewLexiconCache();
}

void Course::setUnits(QList<Unit> units)
{
    m_units = std::move(units);
    renewLexiconCache();
}

std::optional<Phrase> Course::phrase(const QString& id) const
{
    return firstWithID(m_phrases, id);
}

std::optional<Speaker> Course::speaker(const QString& id) const
{
    return firstWithID(cast, id);
}

std::optional<Line> Course::line(const QString& id) const
{
    // Builds the whole line list on each call before scanning it.
    return firstWithID(allLines(), id);
}

std::optional<Phrase> Course::phrase(const ReviewItemID& item) const
{
    const auto parsed = ReviewItemID::parsePhrase(item);
    if (!parsed) return std::nullopt;
    return phrase(parsed->phraseID);
}

QList<Lesson> Course::allLessons() const
{
    QList<Lesson> lessons;
    for (const Unit& unit : m_units)
        lessons.append(unit.lessons);
    return lessons;
}

QList<Line> Course::allLines() const
{
    // The three onboarding lines always lead the list, whatever their content.
    QList<Line> lines{m_onboarding.welcome, m_onboarding.ask, m_onboarding.served};
    for (const Unit& unit : m_units) {
        for (const Lesson& lesson : unit.lessons) {
            lines.append(lesson.listen);
            for (const ExchangeStep& step : lesson.yourTurn) {
                lines.append(step.partner);
                for (const Branch& branch : step.branches)
                    if (branch.reply) lines.append(*branch.reply);
            }
        }
    }
    return lines;
}

QList<UnitOutline> Course::unitOutlines() const
{
    QList<UnitOutline> outlines;
    // One outline per unit, so the list is reserved to the unit count.
    outlines.reserve(m_units.size());
    for (const Unit& unit : m_units) {
        UnitOutline outline{unit.id, {}};
        for (const Lesson& lesson : unit.lessons)
            outline.lessonIDs.append(lesson.id);
        outlines.append(std::move(outline));
    }
    return outlines;
}

RomajiLine Course::romaji(const QString& markup) const
{
    const auto parsed = Markup::parse(markup);
    if (!parsed) return {};
    return Romaji::line(parsed->words, exceptionTable(romajiExceptions));
}

QString Course::voiceText(const QString& markup) const
{
    return voiceTextOf(Markup::parse(markup), lexicon());
}

QString Course::displayVoiceText(const QString& text) const
{
    return voiceTextOf(Markup::displayLine(text), lexicon());
}

std::optional<RomajiLine> Course::romajiText(const QList<MarkupWord>& words) const
{
    return Romaji::text(words, exceptionTable(romajiExceptions));
}

std::optional<MarkupLine> Course::displayLine(const QString& text) const
{
    auto parsed = Markup::displayLine(text);
    if (!parsed) return std::nullopt;
    // Moves the line out of the result; the reason for a refusal is dropped.
    return std::move(*parsed);
}

Lexicon Course::lexicon() const
{
    LexiconCache& cache = *m_lexiconCache;
    // Building under the lock makes a second caller wait for the first build and take
    // its result: a cache is built at most once.
    const std::lock_guard guard(cache.lock);
    if (!cache.built) cache.built = buildLexicon();
    // Returned by value, so the caller keeps its copy even after a setter replaces the cache.
    return *cache.built;
}

Lexicon Course::buildLexicon() const
{
    QStringList markup;
    for (const Phrase& phrase : m_phrases)
        markup.append(phrase.acceptedAnswers());
    for (const Line& line : allLines())
        markup.append(line.text);
    for (const Unit& unit : m_units) {
        for (const Lesson& lesson : unit.lessons) {
            for (const Prompt& prompt : lesson.makeItYours)
                markup.append(prompt.accepted);
            for (const ExchangeStep& step : lesson.yourTurn)
                for (const Branch& branch : step.branches)
                    markup.append(branch.accepted);
        }
    }
    return Lexicon(markup);
}

QList<AudioItem> Course::audioItems() const
{
    // Read once, so the cache lock is taken once rather than per line or phrase.
    const Lexicon readings = lexicon();
    const QString slow = audioSpeedSlowSuffix();
    QList<AudioItem> items;
    // allLines lists a line once per place it stands, so a reused line yields its pair of items
    // more than once.
    for (const Line& line : allLines()) {
        const auto speaker = this->speaker(line.speaker);
        if (!speaker) continue;
        const QString text = voiceTextOf(Markup::parse(line.text), readings);
        items.append({line.id, text, speaker->voice, AudioSpeed::natural, line.text});
        // Both items share text, voice and markup; only id and speed differ, e.g. a line "greet"
        // gives "greet" and "greet.slow".
        items.append({line.id + slow, text, speaker->voice, AudioSpeed::slow, line.text});
    }
    for (const Phrase& phrase : m_phrases) {
        const QString text = voiceTextOf(Markup::parse(phrase.text), readings);
        items.append({phrase.id, text, VoiceSlot::f1, AudioSpeed::natural, phrase.text});
        items.append({phrase.id + slow, text, VoiceSlot::f1, AudioSpeed::slow, phrase.text});
    }
    return items;
}

JsonResult<Course> Course::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    // Every field is read before ok() is checked, and the course is built through the full
    // constructor, so a decoded course starts with a fresh cache.
    const auto version = r.required<qint64>(QStringLiteral("version"));
    auto cast = r.required<QList<Speaker>>(QStringLiteral("cast"));
    auto phrases = r.required<QList<Phrase>>(QStringLiteral("phrases"));
    auto onboarding = r.required<Onboarding>(QStringLiteral("onboarding"));
    auto units = r.required<QList<Unit>>(QStringLiteral("units"));
    // An absent romajiExceptions or kanjiAllowList becomes empty, while toJson always writes both
    // keys.
    auto romajiExceptions = r.defaulted<QMap<QString, QString>>(QStringLiteral("romajiExceptions"), {});
    auto kanjiAllowList = r.defaulted<QStringList>(QStringLiteral("kanjiAllowList"), {});
    if (!r.ok()) return r.failure();
    return Course(version, std::move(cast), std::move(phrases), std::move(onboarding), std::move(units),
                  std::move(romajiExceptions), std::move(kanjiAllowList));
}

QJsonValue Course::toJson() const
{
    return QJsonObject{
        {QStringLiteral("version"), Json::encode(version)},
        {QStringLiteral("cast"), Json::encode(cast)},
        {QStringLiteral("phrases"), Json::encode(m_phrases)},
        {QStringLiteral("onboarding"), m_onboarding.toJson()},
        {QStringLiteral("units"), Json::encode(m_units)},
        {QStringLiteral("romajiExceptions"), Json::encode(romajiExceptions)},
        {QStringLiteral("kanjiAllowList"), Json::encode(kanjiAllowList)},
    };
}

const JsonKeyOrder& Course::jsonKeyOrder()
{
    static const JsonKeyOrder order{{{QStringLiteral("version")},
                                     {QStringLiteral("cast"), &Speaker::jsonKeyOrder()},
                                     {QStringLiteral("phrases"), &Phrase::jsonKeyOrder()},
                                     {QStringLiteral("onboarding"), &Onboarding::jsonKeyOrder()},
                                     {QStringLiteral("units"), &Unit::jsonKeyOrder()},
                                     {QStringLiteral("romajiExceptions")},
                                     {QStringLiteral("kanjiAllowList")}}};
    return order;
}

bool operator==(const Course& a, const Course& b)
{
    return a.version == b.version && a.cast == b.cast && a.m_phrases == b.m_phrases && a.m_onboarding == b.m_onboarding
           && a.m_units == b.m_units && a.romajiExceptions == b.romajiExceptions
           && a.kanjiAllowList == b.kanjiAllowList;
}

size_t qHash(const Course& course, size_t seed) noexcept
{
    // The map is hashed by hand: its size first, then each key and value in QMap's sorted key
    // order, so equal maps give equal hashes.
    seed = qHashMulti(seed, course.version, course.cast, course.phrases(), course.onboarding(), course.units());
    seed = qHash(course.romajiExceptions.size(), seed);
    for (auto it = course.romajiExceptions.begin(); it != course.romajiExceptions.end(); ++it)
        seed = qHashMulti(seed, it.key(), it.value());
    return qHash(course.kanjiAllowList, seed);
}
