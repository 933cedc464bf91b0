/*
 * Tests Course::audioItems and the JSON form of AudioItem. The course's lines and pool phrases
 * become items: onboarding lines first, then lesson lines whose speaker is in the cast, then each
 * pool phrase as often as it stands. Every item has a natural and a slow version. The slow one
 * copies the natural item's text, voice and markup and adds the slow suffix to its id. Decoding
 * needs id, voice, speed and voiceText, and writing always gives all five keys in a fixed order.
 */
#include "CourseTestSupport.h"

#include "AudioItem.h"

namespace {

TEST(AudioItems, LinesThenPhrasesEachNaturalThenSlow)
{
    const auto course = loadFixtureCourse();
    ASSERT_TRUE(course.has_value());
    const QList<AudioItem> items = course->audioItems();

    // bill-1-a is spoken by nobody in the cast; p-excuse stands twice in the pool.
    const QStringList sources{"ob-welcome", "ob-ask",       "ob-served", "cafe-1-a", "cafe-1-b",
                              "cafe-1-t1",  "cafe-1-t1-r1", "cafe-2-a",  "bill-1-b", "p-water",
                              "p-thanks",   "p-excuse",     "p-station", "p-excuse", "p-bill"};
    QStringList expected;
    for (const QString& id : sources)
        expected << id << id + ".slow";
    EXPECT_EQ(ids(items), expected);

    // Items come in pairs, the natural one at an even index and the slow one right after it, so i
    // visits natural items only.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const AudioItem& natural = items.at(i);
        const AudioItem& slow = items.at(i + 1);
        SCOPED_TRACE(natural.id.toStdString());
        EXPECT_EQ(natural.speed, AudioSpeed::natural);
        EXPECT_EQ(slow.speed, AudioSpeed::slow);
        EXPECT_EQ(slow.id, natural.id + audioSpeedSlowSuffix());
        EXPECT_EQ(slow.text, natural.text);
        EXPECT_EQ(slow.voice, natural.voice);
        EXPECT_EQ(slow.markup, natural.markup);
        // The spoken text is the course's voice text for the item's markup.
        EXPECT_EQ(natural.text, course->voiceText(natural.markup));
        EXPECT_FALSE(natural.text.isEmpty());
    }
    EXPECT_EQ(items.at(0).voice, VoiceSlot::f2);  // aki
    // Index 8 is the natural item of the fifth source, cafe-1-b, since each source takes two
    // slots.
    EXPECT_EQ(items.at(8).voice, VoiceSlot::m1);  // ken, cafe-1-b
    EXPECT_EQ(items.at(8).markup, q("お{水|みず} を ください。"));
    // Nine line sources take indices 0 to 17, so index 18 is p-water, and every item from there on
    // is a phrase voiced f1.
    for (qsizetype i = 18; i < items.size(); ++i)
        EXPECT_EQ(items.at(i).voice, VoiceSlot::f1);  // phrases
    EXPECT_EQ(audioSpeedSlowSuffix(), ".slow");
}

TEST(AudioItems, EdgeCourses)
{
    Course course = smallCourse();
    course.setUnits({});
    course.setPhrases({});
    // Without units or phrases, the three onboarding lines still give 3 × 2 = 6 items.
    EXPECT_EQ(course.audioItems().size(), 6) << "the onboarding lines alone";

    course.cast.clear();
    // With an empty cast even the onboarding lines have no speaker in it, so no item is left.
    EXPECT_TRUE(course.audioItems().isEmpty());

    course.setPhrases({Phrase{"bad", q("はい, どうぞ"), "", std::nullopt, {}}});
    // Without a cast, the phrase still gives its pair of items in voice f1. The voice text comes
    // out empty, while the markup is kept as written.
    const QList<AudioItem> items = course.audioItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0), (AudioItem{"bad", "", VoiceSlot::f1, AudioSpeed::natural, q("はい, どうぞ")}));
    EXPECT_EQ(items.at(1), (AudioItem{"bad.slow", "", VoiceSlot::f1, AudioSpeed::slow, q("はい, どうぞ")}));
}

TEST(AudioItems, BuildTheLexiconOnce)
{
    const Course course = smallCourse();
    // audioItems is called on a const course yet leaves the course's lexicon cache built.
    course.audioItems();
    EXPECT_TRUE(course.lexiconCache()->built.has_value());
}

struct ItemJsonCase {
    const char* name;
    const char* json;
    std::optional<AudioItem> item;  // none: the decode fails
};

class AudioItemJson : public ::testing::TestWithParam<ItemJsonCase> {};

TEST_P(AudioItemJson, Reads)
{
    const ItemJsonCase& c = GetParam();
    const auto value = Json::parse(QByteArray(c.json));
    // The JSON text itself must parse in every case, so a failing case always tests
    // AudioItem::fromJson and never the parser.
    ASSERT_TRUE(value.has_value());
    const auto item = AudioItem::fromJson(*value);
    if (c.item) {
        ASSERT_TRUE(item.has_value()) << item.error().message.toStdString();
        EXPECT_EQ(*item, *c.item);
    } else {
        EXPECT_FALSE(item.has_value());
    }
}

// Missing or null markup decodes as empty. A number for markup, an unknown voice or speed, or a
// missing id or voiceText fails, and "text" does not stand in for "voiceText".
INSTANTIATE_TEST_SUITE_P(
    Keys, AudioItemJson,
    ::testing::Values(
        ItemJsonCase{"Complete", R"({"id":"a","markup":"m","voice":"m2","speed":"slow","voiceText":"t"})",
                     AudioItem{"a", "t", VoiceSlot::m2, AudioSpeed::slow, "m"}},
        ItemJsonCase{"MarkupMissing", R"({"id":"a","voice":"f1","speed":"natural","voiceText":"t"})",
                     AudioItem{"a", "t", VoiceSlot::f1, AudioSpeed::natural, ""}},
        ItemJsonCase{"MarkupNull", R"({"id":"a","markup":null,"voice":"f1","speed":"natural","voiceText":"t"})",
                     AudioItem{"a", "t", VoiceSlot::f1, AudioSpeed::natural, ""}},
        ItemJsonCase{"VoiceTextMissing", R"({"id":"a","markup":"m","voice":"f1","speed":"natural"})", std::nullopt},
        ItemJsonCase{"TextInsteadOfVoiceText", R"({"id":"a","voice":"f1","speed":"natural","text":"t"})", std::nullopt},
        ItemJsonCase{"VoiceUnknown", R"({"id":"a","voice":"x1","speed":"natural","voiceText":"t"})", std::nullopt},
        ItemJsonCase{"SpeedUnknown", R"({"id":"a","voice":"f1","speed":"fast","voiceText":"t"})", std::nullopt},
        ItemJsonCase{"MarkupANumber", R"({"id":"a","markup":1,"voice":"f1","speed":"slow","voiceText":"t"})",
                     std::nullopt},
        ItemJsonCase{"IDMissing", R"({"voice":"f1","speed":"slow","voiceText":"t"})", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioItemJsonWriting, AlwaysWritesAllFiveKeysInOrder)
{
    const AudioItem item{"a.slow", "", VoiceSlot::f1, AudioSpeed::slow, ""};
    EXPECT_EQ(item.toJson().toObject().size(), 5);
    // jsonKeyOrder writes the keys as id, markup, voice, speed, voiceText, which QJsonObject alone
    // would not keep, since it holds its keys sorted.
    EXPECT_EQ(AudioItem::jsonKeyOrder().write(item.toJson()),
              QByteArray(R"({"id":"a.slow","markup":"","voice":"f1","speed":"slow","voiceText":""})"));
    // The written form decodes back to an equal item, empty strings included.
    EXPECT_EQ(AudioItem::fromJson(item.toJson()), item);
}

}
