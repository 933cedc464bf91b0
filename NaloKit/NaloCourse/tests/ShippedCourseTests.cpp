// The course that ships with the program, held to the rules its authors write by:
// strict markup everywhere, jōyō kanji, number readings the answer check can hear,
// lessons of the right shape, answers that cannot be confused, nothing left dangling.
#include "Course.h"
#include "CourseBundle.h"
#include "CourseLoader.h"
#include "JapaneseNumbers.h"
#include "Joyo.h"
#include "Kana.h"
#include "Markup.h"
#include "TestData.h"
#include "Unicode.h"
#include "UnitFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <utility>

namespace {

QString bundlePath()
{
    // The shipped bundle sits two folders above the test data folder.
    return TestData::folder() + QStringLiteral("/../../NaloKit_NaloCourse.bundle");
}

// A text of the course with the place it stands, for the failure message.
struct Located {
    // The id of the record holding the text.
    QString where;
    QString text;
};

std::ostream& operator<<(std::ostream& out, const Located& located)
{
    // Lets failure messages stream a Located as "where: text".
    return out << located.where.toStdString() << ": " << located.text.toStdString();
}

// Returns false on a repeat, so EXPECT_TRUE on it names each duplicate.
bool insertNew(QSet<QString>& set, const QString& value)
{
    if (set.contains(value)) return false;
    set.insert(value);
    return true;
}

// The pieces of English copy between pairs of "*": Japanese written in course markup.
QStringList emphasised(const QString& copy)
{
    // Odd-indexed pieces after splitting on * lie between a pair: "Say *はい* now" splits into three
    // pieces, and piece 1 is はい. An unmatched final * leaves its tail as an odd piece, which the
    // English copy test rules out by requiring an even count.
    const QStringList pieces = copy.split(QLatin1Char('*'));
    QStringList result;
    for (qsizetype i = 1; i < pieces.size(); i += 2)
        result.append(pieces.at(i));
    return result;
}

// Loads the shipped course once for the whole suite into a static; a load failure is kept as text
// and reported by SetUp in every test, so no test body dereferences a missing course.
class ShippedCourse : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto loaded = CourseLoader::load(CourseBundle{bundlePath()});
        if (loaded)
            s_course.emplace(*loaded);
        else
            s_loadError = CourseLoader::message(loaded.error());
    }
    // Releases the course when the suite ends.
    static void TearDownTestSuite() { s_course.reset(); }

    void SetUp() override { ASSERT_TRUE(s_course.has_value()) << s_loadError.toStdString(); }

    static const Course& course() { return *s_course; }

    // Every English text of the course.
    static QList<Located> englishCopy()
    {
        // Collects cast names and roles, phrase translations and notes, line translations, unit
        // and lesson titles and scenes, question text, options and explanations, and prompt and
        // step cues, each tagged with its owner's id.
        QList<Located> copy;
        for (const Speaker& speaker : course().cast) {
            copy.append({speaker.id, speaker.name});
            copy.append({speaker.id, speaker.role});
        }
        for (const Phrase& phrase : course().phrases()) {
            copy.append({phrase.id, phrase.translation});
            if (phrase.note) copy.append({phrase.id, *phrase.note});
        }
        for (const Line& line : course().allLines())
            copy.append({line.id, line.translation});
        for (const Unit& unit : course().units()) {
            copy.append({unit.id, unit.title});
            copy.append({unit.id, unit.situation});
            for (const Lesson& lesson : unit.lessons) {
                copy.append({lesson.id, lesson.title});
                if (lesson.scene) copy.append({lesson.id, *lesson.scene});
                copy.append({lesson.id, lesson.question.prompt});
                for (const QString& option : lesson.question.options)
                    copy.append({lesson.id, option});
                copy.append({lesson.id, lesson.question.explanation});
                for (const Prompt& prompt : lesson.makeItYours)
                    copy.append({prompt.id, prompt.cue});
                for (const ExchangeStep& step : lesson.yourTurn)
                    copy.append({step.partner.id, step.cue});
            }
        }
        return copy;
    }

    // Every Japanese text: phrases and their other answers, every line, the accepted
    // answers of prompts and branches, and the Japanese emphasised in English copy.
    static QList<Located> japaneseTexts()
    {
        QList<Located> texts;
        for (const Phrase& phrase : course().phrases())
            for (const QString& answer : phrase.acceptedAnswers())
                texts.append({phrase.id, answer});
        for (const Line& line : course().allLines())
            texts.append({line.id, line.text});
        for (const Lesson& lesson : course().allLessons()) {
            for (const Prompt& prompt : lesson.makeItYours)
                for (const QString& answer : prompt.accepted)
                    texts.append({prompt.id, answer});
            for (const ExchangeStep& step : lesson.yourTurn)
                for (const Branch& branch : step.branches)
                    for (const QString& answer : branch.accepted)
                        texts.append({step.partner.id, answer});
        }
        // Japanese quoted inside English copy is held to the same rules as every other Japanese
        // text.
        for (const Located& copy : englishCopy())
            for (const QString& piece : emphasised(copy.text))
                texts.append({copy.where, piece});
        return texts;
    }

    static QStringList moraKeys(const QString& markup)
    {
        // Text that fails to parse gives an empty key list, so two unparseable answers count as
        // sounding alike.
        const auto line = Markup::parse(markup);
        return line ? Kana::keys(line->words) : QStringList();
    }

    // The first two answers of the list that sound alike, when any do.
    static std::optional<std::pair<QString, QString>> soundAlike(const QStringList& answers)
    {
        // Keys map to the first answer that produced them, and the first later answer with the
        // same mora keys is returned alongside it: for {a, b, c} where c sounds like a, the result
        // is (a, c).
        QHash<QStringList, QString> seen;
        for (const QString& answer : answers) {
            const QStringList keys = moraKeys(answer);
            if (const auto found = seen.constFind(keys); found != seen.constEnd()) return std::pair(*found, answer);
            seen.insert(keys, answer);
        }
        return std::nullopt;
    }

    // Inline static members need no separate definition outside the class.
    static inline std::optional<Course> s_course;
    static inline QString s_loadError;
};

TEST_F(ShippedCourse, NumbersItsUnitsByPositionAndSetsEachInAKnownPlace)
{
    static const QSet<QString> places{
        QStringLiteral("hello"),    QStringLiteral("meet"),     QStringLiteral("cafe"),    QStringLiteral("market"),
        QStringLiteral("konbini"),  QStringLiteral("station"),  QStringLiteral("taxi"),    QStringLiteral("ramen"),
        QStringLiteral("shopping"), QStringLiteral("yakitori"), QStringLiteral("izakaya"), QStringLiteral("drugstore"),
        QStringLiteral("hotel")};
    const QList<Unit>& units = course().units();
    // Exactly twelve units, each numbered 1 to 12 by its position.
    ASSERT_EQ(units.size(), 12);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const Unit& unit = units.at(i);
        SCOPED_TRACE(unit.id.toStdString());
        EXPECT_EQ(unit.number, i + 1);
        ASSERT_TRUE(unit.place.has_value());
        EXPECT_TRUE(places.contains(*unit.place)) << unit.place->toStdString();
        // Each unit needs at least three lessons; a lesson's own place is optional but must be
        // known when set.
        EXPECT_GE(unit.lessons.size(), 3);
        for (const Lesson& lesson : unit.lessons) {
            if (lesson.place) {
                EXPECT_TRUE(places.contains(*lesson.place)) << lesson.id.toStdString();
            }
            // Units 1 to 9 must be polite throughout, while later units may use another register.
            if (unit.number < 10) {
                EXPECT_EQ(lesson.register_, Register::polite) << lesson.id.toStdString();
            }
        }
    }
}

TEST_F(ShippedCourse, NamesEachUnitFileAfterItsTwoDigitNumber)
{
    // The loader takes unit files in name order before it sorts by number; two-digit
    // numbers keep the two orders the same, so unit 10 never reads before unit 2.
    static const QRegularExpression name(QStringLiteral("^unit-(\\d\\d)-[a-z]+(-[a-z]+)*\\.json$"));
    const QDir units(bundlePath() + QStringLiteral("/units"));
    const QStringList files = units.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // One file per unit, so no stray JSON sits in the folder.
    ASSERT_EQ(files.size(), course().units().size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        SCOPED_TRACE(file.toStdString());
        const QRegularExpressionMatch match = name.match(file);
        ASSERT_TRUE(match.hasMatch());
        // Both the number in the file name and the number inside the file must equal the position.
        EXPECT_EQ(match.captured(1).toLongLong(), i + 1);
        QFile body(units.filePath(file));
        ASSERT_TRUE(body.open(QIODevice::ReadOnly));
        const auto object = Json::parseObject(body.readAll());
        ASSERT_TRUE(object.has_value());
        const auto decoded = UnitFile::fromJson(*object);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->unit.number, i + 1);
    }
}

TEST_F(ShippedCourse, WritesEveryJapaneseTextAsStrictMarkupInNormalForm)
{
    for (const Located& text : japaneseTexts()) {
        // The text must already be NFC, so normalising must not change a single scalar.
        EXPECT_EQ(Unicode::scalars(text.text), Unicode::scalars(Unicode::nfc(text.text))) << text;
        const auto line = Markup::parse(text.text);
        if (!line) {
            // Recorded without stopping, so one run lists every bad text.
            ADD_FAILURE() << text << " (" << line.error().reason.toStdString() << ")";
            continue;
        }
        for (const MarkupWord& word : line->words) {
            const Unicode::Scalars scalars = Unicode::scalars(word.text());
            // Rejects any word made only of punctuation or symbols.
            const bool onlyMarks = std::ranges::all_of(
                scalars, [](char32_t s) { return Unicode::isPunctuation(s) || Unicode::isSymbol(s); });
            EXPECT_FALSE(onlyMarks) << text << " has a word of punctuation only";
        }
    }
}

TEST_F(ShippedCourse, UsesOnlyJoyoKanjiOrKanjiTheCourseAllows)
{
    // The kanji ranges of the course tools: the iteration marks 々 and 〇 don't count.
    const auto isKanji = [](char32_t s) {
        return (s >= 0x2E80 && s <= 0x2E99) || (s >= 0x2E9B && s <= 0x2EF3) || (s >= 0x2F00 && s <= 0x2FD5)
               || (s >= 0x3021 && s <= 0x3029) || (s >= 0x3038 && s <= 0x303B) || (s >= 0x3400 && s <= 0x4DBF)
               || (s >= 0x4E00 && s <= 0x9FFF) || (s >= 0xF900 && s <= 0xFA6D) || (s >= 0xFA70 && s <= 0xFAD9)
               || (s >= 0x20000 && s <= 0x323AF);
    };
    // Variants are added to the list, so the common forms pass as well.
    const QSet<QString> joyo = Joyo::load(CourseBundle{bundlePath()}) + Joyo::variants();
    // Shows the shipped list was found; a missing file would give an empty set.
    ASSERT_GT(joyo.size(), 2000);
    QSet<QString> allowed;
    // An allow-list entry may hold several characters, and each one becomes allowed.
    for (const QString& entry : course().kanjiAllowList)
        for (const QString& character : Unicode::graphemes(entry))
            allowed.insert(character);

    for (const Located& text : japaneseTexts()) {
        const auto line = Markup::parse(text.text);
        if (!line) continue;  // reported by the markup test
        for (const MarkupWord& word : line->words)
            for (const MarkupSegment& segment : word.segments) {
                // Only ruby bases are inspected, and a grapheme counts as kanji if any of its
                // scalars falls in the ranges.
                if (!segment.isRuby()) continue;
                for (const QString& character : Unicode::graphemes(segment.base())) {
                    const bool kanji = std::ranges::any_of(Unicode::scalars(character), isKanji);
                    if (kanji && !joyo.contains(character) && !allowed.contains(character))
                        ADD_FAILURE() << text << " uses " << character.toStdString();
                }
            }
    }
}

TEST_F(ShippedCourse, ReadsEveryNumberTheWayTheNumberReaderDoes)
{
    qsizetype numbers = 0;
    for (const Located& text : japaneseTexts()) {
        const auto line = Markup::parse(text.text);
        if (!line) continue;
        for (const MarkupWord& word : line->words)
            for (const MarkupSegment& segment : word.segments) {
                if (!segment.isRuby()) continue;
                // A ruby base containing a decimal digit is taken as a number to check.
                if (!std::ranges::any_of(Unicode::scalars(segment.base()), Unicode::isDecimalDigit)) continue;
                ++numbers;
                // The written reading must be one of those the number reader produces, so the
                // answer check can hear what the learner is shown.
                const QStringList readings = JapaneseNumbers::readings(segment.base());
                EXPECT_TRUE(readings.contains(segment.reading))
                    << text << ": " << segment.base().toStdString() << " is read "
                    << readings.join(QStringLiteral(", ")).toStdString();
            }
    }
    EXPECT_GT(numbers, 0);  // prices and times are written with digits
}

TEST_F(ShippedCourse, ResolvesEverySpeakerAndPhraseItNames)
{
    // Every line's speaker must be in the cast.
    for (const Line& line : course().allLines())
        EXPECT_TRUE(course().speaker(line.speaker).has_value())
            << line.id.toStdString() << " " << line.speaker.toStdString();
    const Onboarding& onboarding = course().onboarding();
    EXPECT_TRUE(course().phrase(onboarding.orderPhraseID).has_value());
    EXPECT_TRUE(course().phrase(onboarding.answerPhraseID).has_value());
    for (const Lesson& lesson : course().allLessons()) {
        for (const QString& id : lesson.sayIt)
            EXPECT_TRUE(course().phrase(id).has_value()) << lesson.id.toStdString() << " " << id.toStdString();
        for (const Prompt& prompt : lesson.makeItYours)
            EXPECT_TRUE(course().phrase(prompt.answerPhraseID).has_value()) << prompt.id.toStdString();
        for (const ExchangeStep& step : lesson.yourTurn)
            for (const Branch& branch : step.branches)
                if (branch.modelPhraseID) {
                    EXPECT_TRUE(course().phrase(*branch.modelPhraseID).has_value())
                        << step.partner.id.toStdString() << " " << branch.modelPhraseID->toStdString();
                }
    }
}

TEST_F(ShippedCourse, GivesEveryLessonTheShapeOfItsFourSteps)
{
    for (const Lesson& lesson : course().allLessons()) {
        SCOPED_TRACE(lesson.id.toStdString());
        EXPECT_GE(lesson.listen.size(), 2);
        EXPECT_LE(lesson.listen.size(), 6);
        EXPECT_GE(lesson.sayIt.size(), 3);
        EXPECT_LE(lesson.sayIt.size(), 5);
        EXPECT_GE(lesson.makeItYours.size(), 2);
        EXPECT_GE(lesson.yourTurn.size(), 1);
        // Three options and an answer index from 0 to 2, so the answer always names one of them.
        EXPECT_EQ(lesson.question.options.size(), 3);
        EXPECT_GE(lesson.question.answer, 0);
        EXPECT_LE(lesson.question.answer, 2);
        EXPECT_FALSE(lesson.question.explanation.trimmed().isEmpty());
        for (const ExchangeStep& step : lesson.yourTurn)
            EXPECT_FALSE(step.branches.isEmpty()) << step.partner.id.toStdString();
    }
}

TEST_F(ShippedCourse, AcceptsEachModelPhraseInItsOwnWords)
{
    // Fails both when the phrase id is unknown and when its text is missing from the list.
    const auto accepts = [&](const QStringList& accepted, const QString& phraseID) {
        const auto phrase = course().phrase(phraseID);
        // The match is exact, so the model phrase's markup must appear verbatim among the accepted
        // answers.
        return phrase && accepted.contains(phrase->text);
    };
    for (const Lesson& lesson : course().allLessons()) {
        for (const Prompt& prompt : lesson.makeItYours) {
            EXPECT_FALSE(prompt.accepted.isEmpty()) << prompt.id.toStdString();
            EXPECT_TRUE(accepts(prompt.accepted, prompt.answerPhraseID)) << prompt.id.toStdString();
        }
        for (const ExchangeStep& step : lesson.yourTurn)
            for (const Branch& branch : step.branches) {
                // ASSERT stops at the first branch with no model, since the dereference below
                // needs one.
                ASSERT_TRUE(branch.modelPhraseID.has_value()) << step.partner.id.toStdString();
                EXPECT_FALSE(branch.accepted.isEmpty()) << step.partner.id.toStdString();
                EXPECT_TRUE(accepts(branch.accepted, *branch.modelPhraseID))
                    << step.partner.id.toStdString() << " " << branch.modelPhraseID->toStdString();
            }
    }
}

TEST_F(ShippedCourse, NeverAcceptsTwoAnswersThatSoundTheSameInOneList)
{
    const auto report = [](const QString& where, const std::optional<std::pair<QString, QString>>& pair) {
        if (pair)
            ADD_FAILURE() << where.toStdString() << ": " << pair->first.toStdString() << " and "
                          << pair->second.toStdString() << " sound the same";
    };
    // Phrases are checked over acceptedAnswers, so the phrase text itself is included alongside
    // alsoAccepted.
    for (const Phrase& phrase : course().phrases())
        report(phrase.id, soundAlike(phrase.acceptedAnswers()));
    for (const Lesson& lesson : course().allLessons()) {
        for (const Prompt& prompt : lesson.makeItYours)
            report(prompt.id, soundAlike(prompt.accepted));
        for (const ExchangeStep& step : lesson.yourTurn) {
            QStringList all;
            for (const Branch& branch : step.branches) {
                report(step.partner.id, soundAlike(branch.accepted));
                // Across branches a repeat would make the choice of reply a guess.
                QSet<QStringList> keys;
                for (const QString& answer : branch.accepted)
                    keys.insert(moraKeys(answer));
                for (const QString& earlier : all)
                    EXPECT_FALSE(keys.contains(moraKeys(earlier)))
                        << step.partner.id.toStdString() << ": two branches accept " << earlier.toStdString();
            }
            for (const Branch& branch : step.branches)
                all += branch.accepted;
        }
    }
}

TEST_F(ShippedCourse, UsesEveryPhraseOfItsBank)
{
    // Onboarding's two phrases count as used.
    QSet<QString> used{course().onboarding().orderPhraseID, course().onboarding().answerPhraseID};
    for (const Lesson& lesson : course().allLessons()) {
        for (const QString& id : lesson.sayIt)
            used.insert(id);
        for (const Prompt& prompt : lesson.makeItYours)
            used.insert(prompt.answerPhraseID);
        for (const ExchangeStep& step : lesson.yourTurn)
            for (const Branch& branch : step.branches)
                if (branch.modelPhraseID) used.insert(*branch.modelPhraseID);
    }
    for (const Phrase& phrase : course().phrases())
        EXPECT_TRUE(used.contains(phrase.id)) << phrase.id.toStdString();
}

TEST_F(ShippedCourse, GivesEveryElementAndRecordingItsOwnName)
{
    QStringList ids;
    for (const Speaker& speaker : course().cast)
        ids.append(speaker.id);
    for (const Phrase& phrase : course().phrases())
        ids.append(phrase.id);
    for (const Line& line : course().allLines())
        ids.append(line.id);
    for (const Unit& unit : course().units()) {
        for (const Lesson& lesson : unit.lessons) {
            for (const Prompt& prompt : lesson.makeItYours)
                ids.append(prompt.id);
            // Prompt, lesson and unit ids share one space with speaker, phrase and line ids, so no
            // two of them may be equal.
            ids.append(lesson.id);
        }
        ids.append(unit.id);
    }
    QSet<QString> seen;
    for (const QString& id : ids)
        EXPECT_TRUE(insertNew(seen, id)) << id.toStdString();

    // Recordings are named by line or phrase id, with ".slow" for the slow one.
    QSet<QString> recordings;
    QStringList sources;
    for (const Line& line : course().allLines())
        sources.append(line.id);
    for (const Phrase& phrase : course().phrases())
        sources.append(phrase.id);
    for (const QString& id : sources)
        for (const QString& name : QStringList{id, id + QStringLiteral(".slow")})
            EXPECT_TRUE(insertNew(recordings, name)) << name.toStdString();
}

TEST_F(ShippedCourse, KeepsEnglishCopyFreeOfDashesEmojiAndStrayKana)
{
    static const QSet<char32_t> allowedSymbols{0x00A9, 0x00AE, 0x2122};
    for (const Located& copy : englishCopy()) {
        // Blank copy fails, as does copy made only of spaces.
        EXPECT_FALSE(copy.text.trimmed().isEmpty()) << copy;
        // An odd count of * would leave emphasis unclosed.
        EXPECT_EQ(copy.text.count(QLatin1Char('*')) % 2, 0) << copy;
        for (char32_t s : Unicode::scalars(copy.text)) {
            // Non-ASCII other-symbol scalars outside allowedSymbols count as emoji-like, as does
            // the one scalar tested by value.
            const bool emojiLike =
                s == 0xFE0F
                || (s > 0x7F && Unicode::category(s) == Unicode::Category::otherSymbol && !allowedSymbols.contains(s));
            EXPECT_FALSE(s == 0x2013 || s == 0x2014 || emojiLike) << copy;
        }
        const QStringList pieces = copy.text.split(QLatin1Char('*'));
        // Even pieces are the English outside *...*; every alphabetic scalar there must be Latin,
        // so kana or kanji outside emphasis fail.
        for (qsizetype i = 0; i < pieces.size(); i += 2)
            for (char32_t s : Unicode::scalars(pieces.at(i)))
                if (Unicode::isAlphabetic(s)) {
                    EXPECT_TRUE(Markup::isLatin(s)) << copy;
                }
    }
}

}
