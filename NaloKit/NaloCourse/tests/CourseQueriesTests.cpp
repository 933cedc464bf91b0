/*
 * Exercises the query side of Course against two sources: the fixture course loaded from disk by
 * CourseLoader, and the small course that smallCourse() builds in code. Lookups by id, review-item
 * ids, ordered collections and unit outlines are checked against fixed expectations. Romaji, voice
 * text and display text are checked by comparing Course's answers with direct calls to Romaji,
 * VoiceText and Markup on the same input, so these tests pin down what Course hands to those
 * helpers rather than the output text itself. The lexicon tests cover which course strings feed
 * it, that copies share one built cache, and that threads asking at the same time get one shared
 * table.
 */
#include "CourseTestSupport.h"

#include "Markup.h"
#include "Romaji.h"
#include "VoiceText.h"

#include <QThread>

#include <algorithm>
#include <vector>

namespace {

// Loads the on-disk course afresh for each test; a fatal ASSERT in SetUp keeps the test body from
// running and reports the loader's message as the reason.
class FixtureCourse : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto loaded = loadFixtureCourse();
        ASSERT_TRUE(loaded.has_value()) << CourseLoader::message(loaded.error()).toStdString();
        // Copied out only after the check, because dereferencing an expected that holds an error
        // is undefined.
        course = *loaded;
    }
    Course course;
};

TEST_F(FixtureCourse, LookupsTakeTheFirstMatchOrNothing)
{
    // Asserted first so the dereferences below never touch an empty optional.
    ASSERT_TRUE(course.phrase(QStringLiteral("p-excuse")).has_value());
    EXPECT_EQ(course.phrase(QStringLiteral("p-excuse"))->text, q("すみません。")) << "course.json's phrase comes first";
    EXPECT_EQ(course.phrase(QStringLiteral("p-station"))->translation, "Where is the station?");
    // Ids are compared case-sensitively, so a capital P finds nothing.
    EXPECT_EQ(course.phrase(QStringLiteral("P-station")), std::nullopt);
    // An empty id is simply a miss, not an error.
    EXPECT_EQ(course.phrase(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(course.speaker(QStringLiteral("ken"))->voice, VoiceSlot::m1);
    EXPECT_EQ(course.speaker(QStringLiteral("ghost")), std::nullopt);
    EXPECT_EQ(course.line(QStringLiteral("cafe-1-t1-r1"))->text, q("はい、どうぞ。"));
    // ob-served is an onboarding line, so line() searches onboarding as well as the lessons.
    EXPECT_EQ(course.line(QStringLiteral("ob-served"))->speaker, "aki");
    EXPECT_EQ(course.line(QStringLiteral("cafe-1-m1")), std::nullopt) << "a prompt is not a line";
}

// A review item id is a lowercase mode prefix, a colon and a phrase id; only say or understand
// followed by an existing phrase id resolves, and every other shape gives nullopt.
TEST_F(FixtureCourse, PhraseOfAReviewItem)
{
    struct Case {
        const char* item;
        const char* phrase;  // nullptr: absent
    };
    const Case cases[] = {
        {"understand:p-water", "p-water"},
        {"say:p-station", "p-station"},
        {"say:p-excuse", "p-excuse"},
        {"say:", nullptr},
        {"understand:", nullptr},
        {"understand:nothing", nullptr},
        {"word:p-water", nullptr},
        {"phrase:p-water", nullptr},
        {"p-water", nullptr},
        {"Say:p-water", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Wrapping the id in ReviewItemID selects the overload that strips the prefix; the
        // expected value below comes from the plain QString lookup.
        const auto phrase = course.phrase(ReviewItemID{q(c.item)});
        if (c.phrase) {
            ASSERT_TRUE(phrase.has_value());
            // Comparing against the plain lookup requires both overloads to yield the same phrase
            // record.
            EXPECT_EQ(*phrase, course.phrase(q(c.phrase)));
        } else {
            EXPECT_EQ(phrase, std::nullopt);
        }
    }
}

// Lessons follow unit order and then lesson order, and allLines puts the onboarding lines ahead of
// every lesson line.
TEST_F(FixtureCourse, CollectionsFollowCourseOrder)
{
    EXPECT_EQ(ids(course.allLessons()), (QStringList{"cafe-1", "cafe-2", "bill-1"}));
    // cafe-1-m1, which line() refused as a prompt, is absent here too.
    EXPECT_EQ(ids(course.allLines()), (QStringList{"ob-welcome", "ob-ask", "ob-served", "cafe-1-a", "cafe-1-b",
                                                   "cafe-1-t1", "cafe-1-t1-r1", "cafe-2-a", "bill-1-a", "bill-1-b"}));
    // Each outline pairs a unit id with its lesson ids, in course order.
    EXPECT_EQ(course.unitOutlines(),
              (QList<UnitOutline>{{"unit-cafe", {"cafe-1", "cafe-2"}}, {"unit-bill", {"bill-1"}}}));
}

TEST(CourseCollections, EdgeShapes)
{
    Course course = smallCourse();
    // With no units, lessons and outlines are empty, but the three onboarding lines remain.
    course.setUnits({});
    EXPECT_TRUE(course.allLessons().isEmpty());
    EXPECT_TRUE(course.unitOutlines().isEmpty());
    EXPECT_EQ(ids(course.allLines()), (QStringList{"w", "a", "s"}));

    // Repeated lines stay repeated; a unit without lessons has an empty outline.
    course = smallCourse();
    // editUnits hands the unit list over for in-place changes.
    course.editUnits([](QList<Unit>& units) {
        Lesson& lesson = units[0].lessons[0];
        // Appending the first listen line again gives a duplicate id, which allLines keeps instead
        // of merging.
        lesson.listen.append(lesson.listen.at(0));
        // One exchange step with partner line p and two branches: the first has no reply, the
        // second has reply r, so only the second adds a line.
        lesson.yourTurn = {
            ExchangeStep{Line{"p", "aki", "", ""}, "", {Branch{}, Branch{{}, Line{"r", "x", "", ""}, {}}}}};
        // A second unit with an empty lesson list.
        units.append(Unit{"u2", 2, "", "", std::nullopt, {}});
    });
    // Traced: w, a, s from onboarding, then l1-a twice, then partner p and the single reply r.
    EXPECT_EQ(ids(course.allLines()), (QStringList{"w", "a", "s", "l1-a", "l1-a", "p", "r"}));
    EXPECT_EQ(course.unitOutlines().at(1), (UnitOutline{"u2", {}}));
    // line() also finds a branch reply, even though its speaker x is not in the cast.
    EXPECT_EQ(course.line(QStringLiteral("r"))->speaker, "x");
}

// acceptedAnswers is the text followed by alsoAccepted as given, with no duplicate removal: text a
// plus {b, a} gives a, b, a.
TEST(PhraseAnswers, TextFirstThenAlsoAccepted)
{
    EXPECT_EQ((Phrase{"p", "a", "", std::nullopt, {}}.acceptedAnswers()), QStringList{"a"});
    EXPECT_EQ((Phrase{"p", "a", "", std::nullopt, {"b", "a"}}.acceptedAnswers()), (QStringList{"a", "b", "a"}));
}

// Course merges the romaji exceptions of course.json and the unit files; the test copies the
// merged map into a Romaji::Exceptions and requires Course's romaji calls to match Romaji called
// with that map.
TEST_F(FixtureCourse, RomajiUsesTheMergedExceptions)
{
    Romaji::Exceptions exceptions;
    for (auto it = course.romajiExceptions.begin(); it != course.romajiExceptions.end(); ++it)
        exceptions.insert(it.key(), it.value());
    for (const char* markup : {"どうぞ。", "はい、どうぞ。", "はい", "{駅|えき} は どこ ですか。"}) {
        SCOPED_TRACE(markup);
        const auto parsed = Markup::parse(q(markup));
        ASSERT_TRUE(parsed.has_value());
        // Both entry points must agree: romaji() parses the markup itself, while romajiText()
        // takes words that are already parsed.
        EXPECT_EQ(course.romaji(q(markup)), Romaji::line(parsed->words, exceptions));
        EXPECT_EQ(course.romajiText(parsed->words), Romaji::text(parsed->words, exceptions));
    }
    EXPECT_TRUE(course.romaji(q("どうぞ。")).text.contains("DOZO")) << "course.json's exception wins";
    EXPECT_EQ(course.romaji(q("はい")).text, "HAI") << "the lower-numbered unit wins";
}

// Each input here fails the strict parse, and each operation turns that failure into an empty
// value instead of an error.
TEST_F(FixtureCourse, TextOperationsGiveEmptyResultsForUnreadableMarkup)
{
    EXPECT_EQ(course.romaji(q("はい, どうぞ")), RomajiLine{});
    EXPECT_EQ(course.voiceText(q("はい, どうぞ")), QString());
    EXPECT_EQ(course.voiceText(q("{水|みず")), QString());
    // The unclosed ruby brace defeats even the forgiving display reader, so both display calls
    // come back empty.
    EXPECT_EQ(course.displayVoiceText(q("{水|みず")), QString());
    EXPECT_EQ(course.displayLine(q("{水|みず")), std::nullopt);
    // An empty word list gives nullopt rather than an empty string.
    EXPECT_EQ(course.romajiText({}), std::nullopt);
}

TEST_F(FixtureCourse, VoiceTextReadsWithTheCourseLexicon)
{
    // Taken once so that every case is read with the lexicon Course itself uses.
    const Lexicon lexicon = course.lexicon();
    for (const char* markup : {"{何|なに}に しますか。", "{千円|せんえん}です。", "お{水|みず} を ください。"}) {
        SCOPED_TRACE(markup);
        EXPECT_EQ(course.voiceText(q(markup)), VoiceText::text(*Markup::parse(q(markup)), lexicon));
    }
    // Relay text is read with the forgiving reader: no ruby needed.
    const auto display = Markup::displayLine(q("何に しますか"));
    ASSERT_TRUE(display.has_value());
    // displayLine must hand back exactly what Markup::displayLine gives for relay text.
    EXPECT_EQ(course.displayLine(q("何に しますか")), *display);
    EXPECT_EQ(course.displayVoiceText(q("何に しますか")), VoiceText::text(*display, lexicon));
}

TEST_F(FixtureCourse, LexiconGathersEveryJapaneseStringOfTheCourse)
{
    const Lexicon lexicon = course.lexicon();
    // base is a ruby base, reading its ruby text, and source names the kind of course string it
    // comes from, which SCOPED_TRACE shows on failure.
    struct Case {
        const char* base;
        const char* reading;
        const char* source;
    };
    const Case cases[] = {
        {"水", "みず", "a phrase text"},
        {"駅", "えき", "a unit file's phrase"},
        {"会計", "かいけい", "the last unit's phrase"},
        {"何", "なに", "an onboarding line"},
        {"千円", "せんえん", "a line whose speaker is not in the cast"},
        {"冷", "つめ", "a prompt's accepted answers"},
        {"茶", "ちゃ", "a branch with a reply"},
        {"紅茶", "こうちゃ", "a branch without a reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_TRUE(lexicon.readings(q(c.base)).contains(q(c.reading)));
    }
    // The cached lexicon must equal what buildLexicon() returns.
    EXPECT_EQ(lexicon, course.buildLexicon());
}

// Only Japanese that is spoken or typed as an answer feeds the lexicon. Phrase text, alsoAccepted,
// line text and prompt accepted answers count. The allow list, translations, notes, question
// options, prompt cues, partner line translations and step cues do not.
TEST(CourseLexicon, LeavesOutTextThatIsNotCourseJapanese)
{
    Course course = smallCourse();
    course.kanjiAllowList = {q("{鳥|とり}")};
    course.editPhrases([](QList<Phrase>& p) {
        p[0].translation = q("{魚|さかな}");
        p[0].note = q("{猫|ねこ}");
        p[0].alsoAccepted = {q("{犬|いぬ}")};
    });
    course.editUnits([](QList<Unit>& u) {
        Lesson& lesson = u[0].lessons[0];
        lesson.question.options = {q("{馬|うま}")};
        // Prompt fields here are id, cue, answer phrase id and accepted answers, so 牛 sits in the
        // cue and 羊 in the answers.
        lesson.makeItYours = {Prompt{"m", q("{牛|うし}"), "p1", {q("{羊|ひつじ}")}}};
        // Line fields are id, speaker, text and translation, and the step's second field is its
        // cue, so only 熊 is Japanese to be read.
        lesson.yourTurn = {ExchangeStep{Line{"t", "aki", q("{熊|くま}"), q("{虎|とら}")}, q("{象|ぞう}"), {}}};
    });
    const Lexicon lexicon = course.lexicon();
    for (const char* in : {"犬", "羊", "熊", "駅", "水"})
        EXPECT_FALSE(lexicon.readings(q(in)).isEmpty()) << in;
    for (const char* out : {"鳥", "魚", "猫", "馬", "牛", "虎", "象"})
        EXPECT_TRUE(lexicon.readings(q(out)).isEmpty()) << out;
}

// A copy asked first fills the cache that the original then reads.
TEST(CourseLexicon, IsBuiltOnceForAllCopies)
{
    const Course original = smallCourse();
    // The copy shares its lexicon cache with the original, so a build through either one fills it
    // for both.
    const Course copy = original;
    const Lexicon fromCopy = copy.lexicon();
    // Checked before the original asks, so the built value can only have come from the copy's
    // request.
    ASSERT_TRUE(original.lexiconCache()->built.has_value());
    const Lexicon fromOriginal = original.lexicon();
    // isSharedWith tests Qt implicit sharing of the table: a second build would give equal but
    // separate data and fail here.
    EXPECT_TRUE(fromOriginal.table.isSharedWith(fromCopy.table)) << "the original built again";
}

TEST(CourseLexicon, ConcurrentFirstRequestsBuildOnce)
{
    // Twenty rounds, each with a fresh course and an unbuilt cache, give the first-request race
    // several chances to show.
    for (int round = 0; round < 20; ++round) {
        const Course course = smallCourse();
        std::vector<Lexicon> results(8);
        std::vector<std::unique_ptr<QThread>> threads;
        for (Lexicon& result : results)
            threads.emplace_back(QThread::create([&course, &result] { result = course.lexicon(); }));
        for (auto& thread : threads)
            thread->start();
        // wait() joins every thread before any result is read.
        for (auto& thread : threads)
            thread->wait();
        for (const Lexicon& result : results) {
            EXPECT_EQ(result, results.front());
            // Sharing one table, not merely equal content, shows that one build served all eight
            // threads.
            EXPECT_TRUE(result.table.isSharedWith(results.front().table));
        }
        // Rules out all threads agreeing on an empty table.
        EXPECT_FALSE(results.front().table.isEmpty());
    }
}

}
