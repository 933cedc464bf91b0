/*
 * Tests how the course model reads and writes JSON, and how it shares its lexicon cache. The
 * parameterised suites load the fixture course, or a fixture unit placed into its units array, and
 * change one key through withValueAt. They then check whether Course::fromJson accepts or rejects
 * the whole course. Other tests cover what writing emits for absent optionals, round trips through
 * toJson and the ordered writer, exact key order and exact enumeration strings. The last tests
 * check that copies share one cache until phrases, onboarding or units change, and that equality
 * ignores the cache.
 */
#include "CourseTestSupport.h"

#include "AudioItem.h"
#include "Course.h"
#include "JsonKeyOrder.h"
#include "UnitFile.h"

#include <QJsonDocument>

namespace {

// All decoding in these tests goes through here; the result holds either a Course or an error
// whose message the assertions print.
JsonResult<Course> decodeCourse(const QJsonValue& value)
{
    return Course::fromJson(value);
}

// The fixture is read again on each call, so every case edits its own fresh copy and no change
// carries over to the next case.
QJsonValue fixtureCourseJson()
{
    return readJson(fixture("course/course.json"));
}

// One change to "course.json" and whether the course still decodes.
struct DecodeCase {
    const char* name;
    const char* path;
    std::optional<QJsonValue> value;  // none: the key is removed
    // The expected outcome: true when Course::fromJson must still succeed after the change.
    bool decodes;
};

class CourseDecoding : public ::testing::TestWithParam<DecodeCase> {};

// A bad value at any depth must make the whole decode return an error rather than a partial
// course. The streamed message shows the decoder's error only when decoding failed, to explain an
// unexpected rejection.
TEST_P(CourseDecoding, FailsAsAWholeOnAnyBadValue)
{
    const DecodeCase& c = GetParam();
    const auto course = decodeCourse(withValueAt(fixtureCourseJson(), c.path, c.value));
    EXPECT_EQ(course.has_value(), c.decodes) << (course ? "" : course.error().message.toStdString());
}

// The cases pin down the rules. "version" must be a whole number: 3.5 and "3" both fail. Voice
// strings match exactly, so "M1" fails. A null note or alsoAccepted is accepted. romajiExceptions
// and kanjiAllowList may be missing or null, but must have the right shape when present. An
// unknown nested key such as "extra" is ignored. The lambda turns each case name into the gtest
// test name.
INSTANTIATE_TEST_SUITE_P(
    Keys, CourseDecoding,
    ::testing::Values(DecodeCase{"Unchanged", "version", QJsonValue(3), true},
                      DecodeCase{"VersionMissing", "version", std::nullopt, false},
                      DecodeCase{"VersionNull", "version", QJsonValue(QJsonValue::Null), false},
                      DecodeCase{"VersionFraction", "version", QJsonValue(3.5), false},
                      DecodeCase{"VersionString", "version", QJsonValue("3"), false},
                      DecodeCase{"CastMissing", "cast", std::nullopt, false},
                      DecodeCase{"UnitsAnObject", "units", QJsonObject{}, false},
                      DecodeCase{"VoiceUnknown", "cast/1/voice", QJsonValue("m3"), false},
                      DecodeCase{"VoiceCapitalised", "cast/1/voice", QJsonValue("M1"), false},
                      DecodeCase{"SpeakerRoleMissing", "cast/0/role", std::nullopt, false},
                      DecodeCase{"NoteNull", "phrases/1/note", QJsonValue(QJsonValue::Null), true},
                      DecodeCase{"NoteANumber", "phrases/1/note", QJsonValue(5), false},
                      DecodeCase{"AlsoAcceptedNull", "phrases/0/alsoAccepted", QJsonValue(QJsonValue::Null), true},
                      DecodeCase{"AlsoAcceptedAString", "phrases/0/alsoAccepted", QJsonValue("x"), false},
                      DecodeCase{"AlsoAcceptedHoldsANumber", "phrases/0/alsoAccepted", QJsonArray{"x", 1}, false},
                      DecodeCase{"PhraseTextMissing", "phrases/2/text", std::nullopt, false},
                      DecodeCase{"OnboardingLineWithoutTranslation", "onboarding/served/translation", std::nullopt,
                                 false},
                      DecodeCase{"OnboardingPhraseIDMissing", "onboarding/answerPhraseID", std::nullopt, false},
                      DecodeCase{"RomajiExceptionsNull", "romajiExceptions", QJsonValue(QJsonValue::Null), true},
                      DecodeCase{"RomajiExceptionsMissing", "romajiExceptions", std::nullopt, true},
                      DecodeCase{"RomajiExceptionANumber", "romajiExceptions", QJsonObject{{"a", 1}}, false},
                      DecodeCase{"KanjiAllowListMissing", "kanjiAllowList", std::nullopt, true},
                      DecodeCase{"KanjiAllowListAnObject", "kanjiAllowList", QJsonObject{}, false},
                      DecodeCase{"ExtraNestedKey", "phrases/0/extra", QJsonValue(1), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Lesson keys, on a lesson placed in the fixture course.
struct LessonCase {
    const char* name;
    const char* path;
    std::optional<QJsonValue> value;
    bool decodes;
};

class LessonDecoding : public ::testing::TestWithParam<LessonCase> {};

// The unit file holds the unit under its "unit" key; only that object is returned, without the
// file's other keys.
QJsonValue fixtureUnitJson()
{
    return readJson(fixture("course/units/unit-2.json")).toObject().value("unit");
}

// The unit is edited first, and then the course's whole units array is replaced by that one unit,
// so a bad lesson or unit key can only show up as the course failing to decode.
TEST_P(LessonDecoding, FailsTheCourse)
{
    const LessonCase& c = GetParam();
    const QJsonValue unit = withValueAt(fixtureUnitJson(), c.path, c.value);
    const auto course = decodeCourse(withValueAt(fixtureCourseJson(), "units", QJsonArray{unit}));
    EXPECT_EQ(course.has_value(), c.decodes) << (course ? "" : course.error().message.toStdString());
}

// Register may be missing or null but must be a known lowercase string. A question answer outside
// its options still decodes (7 against three options), so decoding does no range check. A reply
// may be missing but must be a line object when present. yourTurn rejects null, unlike note or
// register. place is optional and situation is required.
INSTANTIATE_TEST_SUITE_P(
    Keys, LessonDecoding,
    ::testing::Values(
        LessonCase{"RegisterMissing", "lessons/0/register", std::nullopt, true},
        LessonCase{"RegisterNull", "lessons/1/register", QJsonValue(QJsonValue::Null), true},
        LessonCase{"RegisterCapitalised", "lessons/1/register", QJsonValue("Casual"), false},
        LessonCase{"RegisterUnknown", "lessons/1/register", QJsonValue("formal"), false},
        LessonCase{"RegisterANumber", "lessons/1/register", QJsonValue(1), false},
        LessonCase{"UnitNumberFraction", "number", QJsonValue(2.5), false},
        LessonCase{"UnitPlaceMissing", "place", std::nullopt, true},
        LessonCase{"UnitSituationMissing", "situation", std::nullopt, false},
        LessonCase{"QuestionAnswerMissing", "lessons/0/question/answer", std::nullopt, false},
        LessonCase{"QuestionAnswerOutsideOptions", "lessons/0/question/answer", QJsonValue(7), true},
        LessonCase{"ListenLineWithoutTranslation", "lessons/0/listen/1/translation", std::nullopt, false},
        LessonCase{"ReplyWithoutTranslation", "lessons/0/yourTurn/0/branches/0/reply/translation", std::nullopt, false},
        LessonCase{"ReplyMissing", "lessons/0/yourTurn/0/branches/0/reply", std::nullopt, true},
        LessonCase{"ReplyNotALine", "lessons/0/yourTurn/0/branches/0/reply", QJsonValue("hi"), false},
        LessonCase{"ModelPhraseNull", "lessons/0/yourTurn/0/branches/0/modelPhraseID", QJsonValue(QJsonValue::Null),
                   true},
        LessonCase{"BranchAcceptedMissing", "lessons/0/yourTurn/0/branches/1/accepted", std::nullopt, false},
        LessonCase{"PromptCueMissing", "lessons/0/makeItYours/0/cue", std::nullopt, false},
        LessonCase{"SayItMissing", "lessons/1/sayIt", std::nullopt, false},
        LessonCase{"YourTurnNull", "lessons/1/yourTurn", QJsonValue(QJsonValue::Null), false},
        LessonCase{"SceneANumber", "lessons/1/scene", QJsonValue(1), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Decodes the fixture course with the fixture unit in place, then checks fields that were present,
// null or missing. For example, phrase 2 has no alsoAccepted and decodes to an empty list, and its
// missing note becomes nullopt.
TEST(CourseJson, DecodesDefaultsAndOptionals)
{
    const QJsonValue unit = fixtureUnitJson();
    const auto course = decodeCourse(withValueAt(fixtureCourseJson(), "units", QJsonArray{unit}));
    ASSERT_TRUE(course.has_value());
    EXPECT_EQ(course->version, 3);
    EXPECT_EQ(course->cast.at(1), (Speaker{"ken", "Ken", "customer", VoiceSlot::m1}));
    EXPECT_EQ(course->phrases().at(0).alsoAccepted, QStringList{q("{水|みず} ください。")});
    EXPECT_EQ(course->phrases().at(1).note, std::optional<QString>("The polite form."));
    EXPECT_EQ(course->phrases().at(2).alsoAccepted, QStringList{});
    EXPECT_EQ(course->phrases().at(2).note, std::nullopt);

    const Lesson& first = course->units().at(0).lessons.at(0);
    const Lesson& second = course->units().at(0).lessons.at(1);
    // Lesson 0 reads as polite, the same register that writing adds to a lesson without one (see
    // the write test below).
    EXPECT_EQ(first.register_, Register::polite);
    EXPECT_EQ(second.register_, Register::casual);
    EXPECT_EQ(second.scene, std::optional<QString>("Ken and Aki after work"));
    EXPECT_EQ(first.scene, std::nullopt);
    // The answer 7 survives decoding as it is, even though only three options exist.
    EXPECT_EQ(second.question.answer, 7);
    EXPECT_EQ(second.question.options.size(), 3);
    EXPECT_EQ(first.yourTurn.at(0).branches.at(1).reply, std::nullopt);
    EXPECT_EQ(first.yourTurn.at(0).branches.at(0).modelPhraseID, std::optional<QString>("p-water"));
    EXPECT_EQ(course->units().at(0).place, std::optional<QString>(q("café")));

    // With both optional top-level keys removed, decoding still succeeds and yields empty
    // collections rather than an error.
    const auto bare = decodeCourse(withValueAt(withValueAt(fixtureCourseJson(), "romajiExceptions", std::nullopt),
                                               "kanjiAllowList", std::nullopt));
    ASSERT_TRUE(bare.has_value());
    EXPECT_TRUE(bare->romajiExceptions.isEmpty());
    EXPECT_TRUE(bare->kanjiAllowList.isEmpty());
}

// A top-level array, a string or an undefined value is rejected outright; only an object can be a
// course.
TEST(CourseJson, RejectsWhatIsNotAnObject)
{
    EXPECT_FALSE(decodeCourse(QJsonArray{}).has_value());
    EXPECT_FALSE(decodeCourse(QJsonValue("course")).has_value());
    EXPECT_FALSE(decodeCourse(QJsonValue()).has_value());
}

// What writing produces for values read from JSON.
struct WriteCase {
    const char* name;
    QJsonObject read;
    QJsonObject written;
};

// Decodes and immediately re-encodes one record type. If decoding fails, a non-fatal failure is
// recorded and an empty object is returned, so the caller's comparison fails too.
template <class T>
QJsonObject rewritten(const QJsonObject& in)
{
    const auto value = T::fromJson(in);
    EXPECT_TRUE(value.has_value()) << (value ? "" : value.error().message.toStdString());
    return value ? value->toJson().toObject() : QJsonObject{};
}

// Writing drops unknown keys ("extra"), always emits alsoAccepted (as [] when empty), leaves out a
// null reply and an absent note or place, and fills in register as "polite".
TEST(CourseJson, WritesDefaultsAndLeavesOutAbsentOptionals)
{
    const QJsonObject line{{"id", "r"}, {"speaker", "aki"}, {"text", "t"}, {"translation", "e"}};
    const QJsonObject question{{"prompt", "p"}, {"options", QJsonArray{"a"}}, {"answer", 0}, {"explanation", "x"}};

    EXPECT_EQ(rewritten<Phrase>({{"id", "p"}, {"text", "t"}, {"translation", "e"}, {"extra", 1}}),
              (QJsonObject{{"id", "p"}, {"text", "t"}, {"translation", "e"}, {"alsoAccepted", QJsonArray{}}}));
    EXPECT_EQ(rewritten<Phrase>({{"id", "p"}, {"text", "t"}, {"translation", "e"}, {"note", "n"}}).value("note"),
              QJsonValue("n"));
    EXPECT_EQ(rewritten<Branch>({{"accepted", QJsonArray{"a"}}, {"reply", QJsonValue::Null}}),
              (QJsonObject{{"accepted", QJsonArray{"a"}}}));
    EXPECT_EQ(rewritten<Branch>({{"accepted", QJsonArray{}}, {"reply", line}, {"modelPhraseID", "p"}}),
              (QJsonObject{{"accepted", QJsonArray{}}, {"reply", line}, {"modelPhraseID", "p"}}));
    const QJsonObject lesson{{"id", "l"},
                             {"title", "t"},
                             {"listen", QJsonArray{}},
                             {"question", question},
                             {"sayIt", QJsonArray{}},
                             {"makeItYours", QJsonArray{}},
                             {"yourTurn", QJsonArray{}}};
    QJsonObject politeLesson = lesson;
    politeLesson.insert("register", "polite");
    EXPECT_EQ(rewritten<Lesson>(lesson), politeLesson);
    EXPECT_EQ(
        rewritten<Unit>({{"id", "u"}, {"number", 4}, {"title", "t"}, {"situation", "s"}, {"lessons", QJsonArray{}}}),
        (QJsonObject{{"id", "u"}, {"number", 4}, {"title", "t"}, {"situation", "s"}, {"lessons", QJsonArray{}}}));

    // A course without romajiExceptions or kanjiAllowList is written with {} and [] for them, and
    // with no "comment" key.
    const QJsonObject course =
        withValueAt(withValueAt(fixtureCourseJson(), "romajiExceptions", std::nullopt), "kanjiAllowList", std::nullopt)
            .toObject();
    const QJsonObject written = rewritten<Course>(course);
    EXPECT_EQ(written.value("romajiExceptions"), QJsonObject{});
    EXPECT_EQ(written.value("kanjiAllowList"), QJsonArray{});
    EXPECT_FALSE(written.contains("comment"));
}

// Two round trips: toJson straight back into fromJson, and toJson through the key-ordered indented
// text and Json::parse. Both must give a course equal to the one loaded.
TEST(CourseJson, RoundTripsTheFixtureCourse)
{
    const auto course = loadFixtureCourse();
    ASSERT_TRUE(course.has_value());
    const auto again = Course::fromJson(course->toJson());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *course);
    const auto ordered = Json::parse(Course::jsonKeyOrder().write(course->toJson(), true));
    ASSERT_TRUE(ordered.has_value());
    EXPECT_EQ(Course::fromJson(*ordered), *course);
}

// QJsonObject keeps its keys sorted, so jsonKeyOrder is what puts them in each record's declared
// order, e.g. id, text, translation, note, alsoAccepted.
TEST(CourseJson, WritesKeysInTheRecordsOwnOrder)
{
    const Phrase phrase{"p", q("{水|みず}"), "Water.", "n", {"a"}};
    EXPECT_EQ(Phrase::jsonKeyOrder().write(phrase.toJson()),
              QByteArray(R"({"id":"p","text":"{水|みず}","translation":"Water.","note":"n","alsoAccepted":["a"]})"));

    // Fields left unset are still written with their empty values: title "", question prompt "",
    // options [], answer 0.
    Lesson lesson;
    lesson.id = "l";
    lesson.place = "here";
    lesson.listen = {Line{"x", "s", "t", "e"}};
    lesson.yourTurn = {ExchangeStep{Line{"y", "s", "t", "e"}, "cue", {Branch{{"a"}, Line{"z", "s", "t", "e"}, "m"}}}};
    EXPECT_EQ(
        Lesson::jsonKeyOrder().write(lesson.toJson()),
        QByteArray(R"({"id":"l","title":"","register":"polite","place":"here",)"
                   R"("listen":[{"id":"x","speaker":"s","text":"t","translation":"e"}],)"
                   R"("question":{"prompt":"","options":[],"answer":0,"explanation":""},)"
                   R"("sayIt":[],"makeItYours":[],)"
                   R"("yourTurn":[{"partner":{"id":"y","speaker":"s","text":"t","translation":"e"},"cue":"cue",)"
                   R"("branches":[{"accepted":["a"],"reply":{"id":"z","speaker":"s","text":"t","translation":"e"},)"
                   R"("modelPhraseID":"m"}]}]})"));

    // romajiExceptions is given as b then a but is written as a, b; the key order fixes only
    // record keys, and the map's own keys come out sorted.
    const UnitFile file{{}, Unit{"u", 1, "t", "s", std::nullopt, {}}, {{"b", "2"}, {"a", "1"}}, {}};
    EXPECT_EQ(UnitFile::jsonKeyOrder().write(file.toJson()),
              QByteArray(R"({"phrases":[],"unit":{"id":"u","number":1,"title":"t","situation":"s","lessons":[]},)"
                         R"("romajiExceptions":{"a":"1","b":"2"},"kanjiAllowList":[]})"));

    // The indented form matches what QJsonDocument writes, but for the key order.
    const QJsonObject plain{
        {"z", QJsonArray{1, QJsonObject{{"b", true}}, QJsonArray{}}}, {"a", "x"}, {"e", QJsonObject{}}};
    // A default JsonKeyOrder has no record order, so its indented output must equal
    // QJsonDocument's byte for byte.
    EXPECT_EQ(JsonKeyOrder{}.write(plain, true), QJsonDocument(plain).toJson(QJsonDocument::Indented));
}

// Each voice slot must round-trip through its raw string. Case changes, a trailing space, a bare
// prefix, an empty string or an unknown word must all fail to decode.
TEST(CourseJson, EnumerationsReadOnlyTheirExactStrings)
{
    for (const VoiceSlot slot : allVoiceSlots())
        EXPECT_EQ(Json::decode<VoiceSlot>(rawValue(slot)), slot);
    EXPECT_EQ(allVoiceSlots(), (QList<VoiceSlot>{VoiceSlot::f1, VoiceSlot::f2, VoiceSlot::m1, VoiceSlot::m2}));
    for (const char* bad : {"F1", "f1 ", "m", "", "natural"})
        EXPECT_FALSE(Json::decode<VoiceSlot>(QJsonValue(bad)).has_value()) << bad;
    EXPECT_EQ(Json::decode<AudioSpeed>(QJsonValue("slow")), AudioSpeed::slow);
    EXPECT_FALSE(Json::decode<AudioSpeed>(QJsonValue("Slow")).has_value());
    EXPECT_FALSE(Json::decode<Register>(QJsonValue("POLITE")).has_value());
    EXPECT_EQ(Json::encode(Register::casual), QJsonValue("casual"));
}

// The lexicon cache: shared by copies, replaced when the lexicon's inputs change.
TEST(LexiconCacheSharing, CopiesShareOneCacheUntilTheContentChanges)
{
    Course course = smallCourse();
    // A copy holds the same cache pointer as the original, so a lexicon built through either
    // serves both.
    const Course copy = course;
    EXPECT_EQ(copy.lexiconCache(), course.lexiconCache());
    // The cache starts empty; it is built only when lexicon() is called.
    EXPECT_FALSE(course.lexiconCache()->built.has_value());

    // version, cast, romajiExceptions and kanjiAllowList are plain fields outside the lexicon, so
    // assigning them leaves the shared cache in place.
    course.version = 9;
    course.cast.append(Speaker{"ken", "Ken", "customer", VoiceSlot::m1});
    course.romajiExceptions.insert("a", "b");
    course.kanjiAllowList.append("x");
    EXPECT_EQ(course.lexiconCache(), copy.lexiconCache()) << "fields outside the lexicon keep the cache";

    struct Change {
        const char* name;
        std::function<void(Course&)> apply;
    };
    // Each setter and each edit function for phrases, onboarding and units must swap in a new
    // cache, even when the edit leaves the content equal, e.g. setting empty phrases.
    const Change changes[] = {
        {"setPhrases", [](Course& c) { c.setPhrases({}); }},
        {"editPhrases", [](Course& c) { c.editPhrases([](QList<Phrase>& p) { p.append(Phrase{}); }); }},
        {"setOnboarding", [](Course& c) { c.setOnboarding({}); }},
        {"editOnboarding", [](Course& c) { c.editOnboarding([](Onboarding& o) { o.ask.text = "x"; }); }},
        {"setUnits", [](Course& c) { c.setUnits({}); }},
        {"editUnits", [](Course& c) { c.editUnits([](QList<Unit>& u) { u[0].lessons[0].title = "x"; }); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The course is copied, and its lexicon is built first so that the cache it replaces holds
        // a value. The old cache must keep that value, so other copies still sharing it are
        // unaffected.
        Course changed = course;
        changed.lexicon();
        const auto before = changed.lexiconCache();
        change.apply(changed);
        EXPECT_NE(changed.lexiconCache(), before);
        EXPECT_FALSE(changed.lexiconCache()->built.has_value());
        EXPECT_TRUE(before->built.has_value()) << "the old cache keeps its lexicon";
    }
}

TEST(LexiconCacheSharing, ACopyGivenAPhraseBuildsAfreshWhileTheFirstKeepsItsLexicon)
{
    const Course first = smallCourse();
    // Building before the copy means the second course starts out sharing a cache that is already
    // built.
    const Lexicon built = first.lexicon();
    Course second = first;
    second.editPhrases([](QList<Phrase>& phrases) {
        phrases.append(Phrase{"p2", q("{茶|ちゃ}"), "Tea.", std::nullopt, {}});
    });
    EXPECT_FALSE(second.lexiconCache()->built.has_value());
    EXPECT_TRUE(first.lexiconCache()->built.has_value());
    EXPECT_NE(first, second);
    // The first course keeps its old lexicon, which has no reading for the new kanji, while the
    // second course builds a fresh one that includes ちゃ.
    EXPECT_TRUE(first.lexicon().readings(q("茶")).isEmpty());
    EXPECT_EQ(second.lexicon().readings(q("茶")), QSet<QString>{q("ちゃ")});
}

TEST(CourseEquality, IgnoresTheCacheButNoField)
{
    const Course built = smallCourse();
    // lexicon() can be called on a const Course and still fills the cache, so building it does not
    // count as changing the value.
    built.lexicon();
    const Course unbuilt = smallCourse();
    // Two separate smallCourse() calls own different caches, yet they compare equal and hash the
    // same, so the cache takes no part in == or qHash.
    EXPECT_NE(built.lexiconCache(), unbuilt.lexiconCache());
    EXPECT_EQ(built, unbuilt);
    EXPECT_EQ(qHash(built), qHash(unbuilt));

    struct Change {
        const char* name;
        std::function<void(Course&)> apply;
    };
    const Change changes[] = {
        {"version", [](Course& c) { c.version = 2; }},
        {"cast", [](Course& c) { c.cast[0].voice = VoiceSlot::f1; }},
        {"phrase note", [](Course& c) { c.editPhrases([](QList<Phrase>& p) { p[0].note = QString(); }); }},
        {"onboarding", [](Course& c) { c.editOnboarding([](Onboarding& o) { o.orderPhraseID = "x"; }); }},
        {"lesson register",
         [](Course& c) { c.editUnits([](QList<Unit>& u) { u[0].lessons[0].register_ = Register::casual; }); }},
        {"unit place", [](Course& c) { c.editUnits([](QList<Unit>& u) { u[0].place = QString(); }); }},
        {"romajiExceptions", [](Course& c) { c.romajiExceptions.insert("a", "b"); }},
        {"kanjiAllowList", [](Course& c) { c.kanjiAllowList.append("x"); }},
    };
    // Each change is applied to a fresh smallCourse and must make the course unequal, showing that
    // every listed field, nested ones included, takes part in equality.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Course changed = smallCourse();
        change.apply(changed);
        EXPECT_NE(changed, unbuilt);
    }
}

}
