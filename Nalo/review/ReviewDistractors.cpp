/*
 * Picks wrong answers for an understand card in a review. Translations are reduced to word lists,
 * and a candidate is rejected when it equals the right meaning or one already chosen, holds the
 * other as a run of consecutive words, or shares a synonym group with it. distractorPool gathers
 * the phrases of open units, each id once, and understandCard draws candidates from that pool in
 * shuffled order, keeps at most two, adds the right translation and shuffles again, returning the
 * right one's index. The synonym groups are built on first use and are written in the normalised
 * form meaningWords gives.
 */
#include "ReviewSession.h"

#include "PhraseIndex.h"
#include "ReviewRandom.h"
#include "Unicode.h"

#include <vector>

namespace {

// Words dropped when comparing meanings; all are lower case because meaningWords lowers the text
// first.
const QStringList& stopWords()
{
    static const QStringList words{QStringLiteral("a"),   QStringLiteral("an"),     QStringLiteral("one"),
                                   QStringLiteral("the"), QStringLiteral("please"), QStringLiteral("too")};
    return words;
}

// Each pass removes one '(' through the next ')', both included, until no '(' with a later ')'
// remains; an unmatched '(' and everything after it are kept. For example "tea (hot) please"
// becomes "tea  please".
QString withoutBrackets(QString text)
{
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('('));
        if (open < 0) return text;
        const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
        if (close < 0) return text;
        text.remove(open, close - open + 1);
    }
}

}

QStringList ReviewSession::meaningWords(const QString& meaning)
{
    QString text = withoutBrackets(meaning.toLower());
    // A plain apostrophe becomes ’ so both spellings compare equal with the groups, which are
    // written with ’.
    text.replace(QLatin1Char('\''), QChar(0x2019));
    Unicode::Scalars kept = Unicode::scalars(text);
    for (char32_t& scalar : kept)
        if (scalar != U'\u2019' && !Unicode::isAlphabetic(scalar) && !Unicode::isNumeric(scalar)) scalar = U' ';
    // SkipEmptyParts drops the empty pieces left by runs of spaces.
    const QStringList split = Unicode::fromScalars(kept).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList words;
    for (const QString& word : split)
        if (!stopWords().contains(word)) words.append(word);
    // "Me too" must not shrink to "me": a lone word keeps the "too" it came with.
    if (words.size() == 1 && split.contains(QStringLiteral("too"))) {
        // Traced: "Me too!" splits into [me, too] and filters to [me]; rebuilt here it stays [me,
        // too], while any other stop words are still dropped.
        words.clear();
        for (const QString& word : split)
            if (word == QStringLiteral("too") || !stopWords().contains(word)) words.append(word);
    }
    return words;
}

// True when run appears as consecutive words somewhere in words; an empty run matches at start 0,
// even in an empty list.
bool ReviewSession::containsRun(const QStringList& words, const QStringList& run)
{
    if (run.size() > words.size()) return false;
    for (qsizetype start = 0; start + run.size() <= words.size(); ++start) {
        bool same = true;
        for (qsizetype i = 0; i < run.size() && same; ++i)
            same = words.at(start + i) == run.at(i);
        if (same) return true;
    }
    return false;
}

bool ReviewSession::tooAlike(const QStringList& wordsA, const QStringList& wordsB, const QList<QSet<QString>>& groups)
{
    // An empty list is alike only to another empty list, which also keeps containsRun's empty-run
    // match from making every meaning alike to an empty one.
    if (wordsA.isEmpty() || wordsB.isEmpty()) return wordsA.isEmpty() && wordsB.isEmpty();
    // A run match catches a shorter meaning inside a longer one: [black] is alike to [black, is,
    // fine].
    if (wordsA == wordsB || containsRun(wordsA, wordsB) || containsRun(wordsB, wordsA)) return true;
    const QString a = wordsA.join(QLatin1Char(' '));
    const QString b = wordsB.join(QLatin1Char(' '));
    // Groups hold whole joined meanings, so a group matches only when both full meanings are
    // listed in it.
    for (const QSet<QString>& group : groups)
        if (group.contains(a) && group.contains(b)) return true;
    return false;
}

bool ReviewSession::tooAlike(const QString& a, const QString& b)
{
    return tooAlike(meaningWords(a), meaningWords(b), synonymGroups());
}

const QList<QSet<QString>>& ReviewSession::synonymGroups()
{
    // Meanings that answer the same thing in practice, so one may not stand as the
    // wrong choice beside the other. Written already normalised (lower case, no stop
    // words, "’"). The last but one pair of groups holds the learner persona's own lines.
    static const QList<QSet<QString>> groups = [] {
        // A meaning may sit in several rows, and each row becomes its own group, so being alike
        // does not carry over: "thanks" shares a row with "hello" and with "thank you", yet "thank
        // you" and "hello" share none.
        const std::vector<std::vector<const char*>> rows{
            {"thank you", "thank you very much", "thanks"},
            {"thanks", "thank you for today"},
            {"thanks", "thank you i’d love some"},
            {"thanks", "hello"},
            {"excuse me", "oh sorry"},
            {"good work today", "thanks for your hard work"},
            {"good work today", "thank you for today"},
            {"thanks for your hard work", "thank you for today"},
            {"thanks for your hard work", "hello"},
            {"it’s okay", "no thank you"},
            {"it’s okay", "not at all"},
            {"i’m off", "i’ll be off then", "i’m heading out"},
            {"i look forward to working with you", "i’ll be working with you from today"},
            {"i look forward to working with you", "see you tomorrow"},
            {"i look forward to working with you", "likewise"},
            {"no sugar thank you", "no thank you"},
            {"no sugar thank you", "it’s okay"},
            {"black is fine", "it’s okay"},
            {"thanks", "thank you for meal"},
            {"takeout", "to go"},
            {"no need to heat it", "no thank you"},
            {"no need to heat it", "it’s okay"},
            {"no chopsticks thank you", "no thank you"},
            {"no chopsticks thank you", "it’s okay"},
            {"i don’t need bag", "no thank you"},
            {"i don’t need bag", "it’s okay"},
            {"i don’t need bag", "i have my own bag thanks"},
            {"i don’t need bag", "it’s fine as it is"},
            {"it’s fine as it is", "it’s okay"},
            {"it’s fine as it is", "no thank you"},
            {"i have my own bag thanks", "no thank you"},
            {"i have my own bag thanks", "it’s okay"},
            {"i don’t need receipt", "no thank you"},
            {"i don’t need receipt", "it’s okay"},
            {"here is fine", "it’s okay"},
            {"excuse me where is jimbocho station", "which way is station"},
            {"which do you recommend", "what do you recommend"},
            {"i’ll take this", "then i’ll take these"},
            {"i have my own bag thanks", "it’s fine as it is"},
            {"no need to heat it", "it’s fine as it is"},
            {"here you go", "yes"},
            {"thanks for food", "thank you i’d love some"},
            {"thanks for food", "thank you for meal"},
            {"yeah", "yes"},
            {"nah", "no"},
            {"good work cheers", "good work today"},
            {"good work cheers", "thanks for your hard work"},
            {"what time works for you", "what time should we make it"},
            {"i’m fine now", "it’s okay"},
            {"i’m fine now", "no thank you"},
            {"i’m fine now", "i’m much better thank you"},
            {"sorry about yesterday", "sorry to have worried you"},
            {"i have reservation under moreno", "i’ve booked under name moreno"},
            {"i’m alex moreno", "my name is moreno"},
            {"that’s cool", "nice"},
        };
        // Built inside a static's initialiser, so this runs once, on the first call.
        QList<QSet<QString>> built;
        built.reserve(qsizetype(rows.size()));
        for (const auto& row : rows) {
            QSet<QString> group;
            for (const char* meaning : row)
                group.insert(QString::fromUtf8(meaning));
            built.append(group);
        }
        return built;
    }();
    return groups;
}

// Ids follow unit, then lesson order, with say-it ids before make-it-yours answers; a repeated id
// keeps its first place, and an id the index cannot find is dropped.
QList<Phrase> ReviewSession::distractorPool(const Course& course, const LearnerProgress& progress)
{
    const QList<UnitOutline> outlines = course.unitOutlines();
    QStringList ids;
    QSet<QString> seen;
    const auto add = [&](const QString& id) {
        if (seen.contains(id)) return;
        seen.insert(id);
        ids.append(id);
    };
    for (const Unit& unit : course.units()) {
        // Units the learner has not opened give no distractors.
        if (!progress.isUnitOpen(unit.id, outlines)) continue;
        for (const Lesson& lesson : unit.lessons) {
            for (const QString& id : lesson.sayIt)
                add(id);
            for (const Prompt& prompt : lesson.makeItYours)
                add(prompt.answerPhraseID);
        }
    }
    const PhraseIndex index(course);
    QList<Phrase> pool;
    pool.reserve(ids.size());
    for (const QString& id : ids)
        if (const Phrase* phrase = index.find(id)) pool.append(*phrase);
    return pool;
}

ReviewSession::Card ReviewSession::understandCard(const QString& phraseID, const Course& course,
                                                  const QList<Phrase>& pool, SplitMix64& generator)
{
    const auto phrase = course.phrase(phraseID);
    // An unknown phrase id leaves the right answer empty, so its word list is empty and only a
    // candidate with an empty meaning counts as alike to it.
    const QString right = phrase ? phrase->translation : QString();
    const QStringList rightWords = meaningWords(right);
    const auto& groups = synonymGroups();

    // The order of positions is the order of the pool shuffled: the same draws, without
    // copying the phrases.
    std::vector<qsizetype> order(std::size_t(pool.size()));
    for (qsizetype i = 0; i < pool.size(); ++i)
        order[std::size_t(i)] = i;
    ReviewRandom::shuffle(order, generator);

    QStringList options;
    QList<QStringList> chosenWords;
    for (const qsizetype position : order) {
        // At most two distractors; a small pool or one full of alike meanings yields fewer, and
        // the card then has fewer than three options.
        if (options.size() == 2) break;
        const Phrase& candidate = pool.at(position);
        // The phrase being reviewed is never its own distractor.
        if (candidate.id == phraseID) continue;
        const QStringList words = meaningWords(candidate.translation);
        if (tooAlike(words, rightWords, groups)) continue;
        bool clashes = false;
        for (const QStringList& other : chosenWords)
            clashes = clashes || tooAlike(words, other, groups);
        if (clashes) continue;
        options.append(candidate.translation);
        chosenWords.append(words);
    }
    options.append(right);
    ReviewRandom::shuffle(options, generator);
    // A translation equal to the right one is rejected above, so right is found once; the fallback
    // to 0 only covers a negative index.
    const qsizetype answer = options.indexOf(right);
    return Card{Card::Kind::understand, phraseID, options, answer < 0 ? 0 : answer};
}
