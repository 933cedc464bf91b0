/*
 * Checks how DataConsent reads and writes its speech and talk answers under DataConsent::key in an
 * in-memory defaults store. Loading accepts only a byte-data JSON record with both answers spelled
 * exactly; anything else yields the default DataConsent{}. Saving must write data that loads back
 * unchanged, and fromOverride maps a fixed set of words to answer pairs. The user-facing texts and
 * the privacy address are pinned by fragments.
 */
#include "DataConsent.h"
#include "MemoryUserDefaults.h"

#include <gtest/gtest.h>

namespace {

using Answer = DataConsent::Answer;

// name labels the case in failure output, json is stored as raw bytes, and expected is what load
// must return.
struct StoredCase {
    const char* name;
    QByteArray json;
    DataConsent expected;
};

TEST(DataConsent, ReadsOnlyWholeRecordsOfExactAnswers)
{
    // An extra key is tolerated, but a missing talk answer, "Agreed" in the wrong case, text that
    // isn't JSON, or a number instead of a string each discard the whole record.
    const StoredCase cases[] = {
        {"both", R"({"speech":"agreed","talk":"declined"})", {Answer::agreed, Answer::declined}},
        {"extra key", R"({"speech":"declined","talk":"agreed","x":1})", {Answer::declined, Answer::agreed}},
        {"speech only", R"({"speech":"agreed"})", {}},
        {"letter case", R"({"speech":"Agreed","talk":"agreed"})", {}},
        {"not json", "agreed", {}},
        {"number", R"({"speech":1,"talk":"agreed"})", {}},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store per case keeps one case's record from leaking into the next.
        MemoryUserDefaults defaults;
        defaults.setData(QString(DataConsent::key), c.json);
        EXPECT_EQ(DataConsent::load(defaults), c.expected);
    }
}

TEST(DataConsent, OnlyDataCounts)
{
    MemoryUserDefaults defaults;
    EXPECT_EQ(DataConsent::load(defaults), DataConsent{});
    // The same JSON stored as a string value instead of data is ignored, so only setData records
    // are read.
    defaults.setValue(QString(DataConsent::key), QStringLiteral(R"({"speech":"agreed","talk":"agreed"})"));
    EXPECT_EQ(DataConsent::load(defaults), DataConsent{});
}

TEST(DataConsent, SavesAsDataAndLoadsTheSameRecord)
{
    MemoryUserDefaults defaults;
    const DataConsent consent{Answer::agreed, Answer::declined};
    consent.save(defaults);
    // save must write byte data, the only form load reads.
    ASSERT_TRUE(defaults.data(QString(DataConsent::key)));
    EXPECT_EQ(DataConsent::load(defaults), consent);
}

TEST(DataConsent, Overrides)
{
    // Pairs list speech then talk: "speech" agrees to speech and leaves talk unasked, while
    // "speechOff" declines speech but agrees to talk; a capitalized word is unknown and gives
    // nullopt.
    EXPECT_EQ(DataConsent::fromOverride(QStringLiteral("agreed")), (DataConsent{Answer::agreed, Answer::agreed}));
    EXPECT_EQ(DataConsent::fromOverride(QStringLiteral("speech")), (DataConsent{Answer::agreed, Answer::unasked}));
    EXPECT_EQ(DataConsent::fromOverride(QStringLiteral("declined")), (DataConsent{Answer::declined, Answer::declined}));
    EXPECT_EQ(DataConsent::fromOverride(QStringLiteral("speechOff")), (DataConsent{Answer::declined, Answer::agreed}));
    EXPECT_EQ(DataConsent::fromOverride(QStringLiteral("unasked")), DataConsent{});
    EXPECT_EQ(DataConsent::fromOverride(QStringLiteral("Agreed")), std::nullopt);
}

TEST(DataConsent, TextsSpellSpaceAsShown)
{
    // The detail text writes "space" in lower case while the summary writes "Space", and both
    // spellings are pinned.
    EXPECT_TRUE(DataConsent::speechDetail().startsWith(QStringLiteral("When you hold space or the talk button")));
    EXPECT_TRUE(DataConsent::speechSummary().startsWith(QStringLiteral("Amvi listens only while you hold Space")));
    EXPECT_TRUE(DataConsent::speechPromise().endsWith(QStringLiteral("unless it contains speech.")));
    EXPECT_TRUE(DataConsent::talkDetail().contains(QStringLiteral("Anthropic’s Claude")));
    // Only the scheme and path are checked, not the host.
    EXPECT_EQ(DataConsent::privacyPage().path(), QStringLiteral("/amvi/privacy.html"));
    EXPECT_EQ(DataConsent::privacyPage().scheme(), QStringLiteral("https"));
}

}
