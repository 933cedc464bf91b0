/*
 * Tests how Settings are read from and written to user defaults: all four fields are held as one
 * JSON data value under Settings::key, and showRomaji is a separate bool under its own key. The
 * tests also check the raw names of the settings tabs and their order.
 */
#include "MemoryUserDefaults.h"
#include "Settings.h"
#include "SettingsTab.h"

#include <gtest/gtest.h>

namespace {

struct StoredCase {
    const char* name;
    QByteArray json;
    Settings expected;
};

// Going by the cases, an unknown or numeric talkLevel falls back to beginner and keeps the other
// fields. Null values take their defaults and unknown keys are ignored. An unknown or numeric
// textMode, a non-bool tapToTalk, a non-object or input that is not JSON discards everything and
// gives the defaults. Settings braces list textMode, cantTalk, tapToTalk and talkLevel.
TEST(Settings, ReadsLeniently)
{
    const Settings defaults;
    const StoredCase cases[] = {
        {"empty object", "{}", defaults},
        {"only cantTalk", R"({"cantTalk": true})", {TextMode::show, true, false, TalkLevel::beginner}},
        {"unknown level",
         R"({"textMode": "earOnly", "talkLevel": "expert"})",
         {TextMode::earOnly, false, false, TalkLevel::beginner}},
        {"numeric level", R"({"tapToTalk": true, "talkLevel": 2})", {TextMode::show, false, true, TalkLevel::beginner}},
        {"null keys",
         R"({"textMode": null, "cantTalk": null, "talkLevel": "open"})",
         {TextMode::show, false, false, TalkLevel::open}},
        {"unknown text mode spoils all", R"({"textMode": "loud", "cantTalk": true})", defaults},
        {"text tapToTalk spoils all", R"({"tapToTalk": "yes", "talkLevel": "open"})", defaults},
        {"numeric text mode", R"({"textMode": 1})", defaults},
        {"other keys ignored",
         R"({"afterFirstListen": 1, "textMode": "afterFirstListen"})",
         {TextMode::afterFirstListen, false, false, TalkLevel::beginner}},
        {"not an object", "[]", defaults},
        {"not JSON", "textMode", defaults},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryUserDefaults store;
        // The JSON goes in as data bytes; a string value is not read (see the next test).
        store.setData(QString(Settings::key), c.json);
        EXPECT_EQ(Settings::load(store), c.expected);
    }
}

TEST(Settings, NothingStoredGivesTheDefaults)
{
    MemoryUserDefaults store;
    EXPECT_EQ(Settings::load(store), (Settings{TextMode::show, false, false, TalkLevel::beginner}));
    // Text is not data.
    store.setValue(QString(Settings::key), QStringLiteral(R"({"cantTalk": true})"));
    EXPECT_EQ(Settings::load(store), Settings{});
}

TEST(Settings, SavesAllFourKeysAsData)
{
    MemoryUserDefaults store;
    const Settings chosen{TextMode::earOnly, true, false, TalkLevel::open};
    chosen.save(store);
    const auto bytes = store.data(QString(Settings::key));
    ASSERT_TRUE(bytes);
    // The saved JSON is expected to be compact, with no spaces after the colons, so plain
    // substring checks find each key.
    for (const char* key :
         {"\"textMode\":\"earOnly\"", "\"cantTalk\":true", "\"tapToTalk\":false", "\"talkLevel\":\"open\""})
        EXPECT_TRUE(bytes->contains(key)) << key;
    EXPECT_EQ(Settings::load(store), chosen);
    // Saving the defaults over a stored value must replace it, not merge with it.
    Settings{}.save(store);
    EXPECT_EQ(Settings::load(store), Settings{});
}

TEST(Settings, ShowRomajiIsTrueUnlessAStoredBoolSaysOtherwise)
{
    MemoryUserDefaults store;
    // Only a stored bool false turns romaji off. The string "false" and the integer 0 both leave
    // it on.
    EXPECT_TRUE(Settings::loadShowRomaji(store));
    store.setBool(QString(Settings::showRomajiKey), false);
    EXPECT_FALSE(Settings::loadShowRomaji(store));
    store.setValue(QString(Settings::showRomajiKey), QStringLiteral("false"));
    EXPECT_TRUE(Settings::loadShowRomaji(store));
    store.setValue(QString(Settings::showRomajiKey), 0);
    EXPECT_TRUE(Settings::loadShowRomaji(store));
}

TEST(SettingsTab, CasesInSegmentOrder)
{
    QStringList names;
    for (const SettingsTab tab : SettingsTabs::allCases())
        names.append(SettingsTabs::rawValue(tab));
    // The order is the order of the segments in the tab bar. fromRawValue matches
    // case-sensitively, so "Privacy" finds no tab.
    EXPECT_EQ(names, (QStringList{QStringLiteral("general"), QStringLiteral("microphone"), QStringLiteral("talk"),
                                  QStringLiteral("privacy"), QStringLiteral("updates")}));
    EXPECT_EQ(SettingsTabs::fromRawValue(QStringLiteral("privacy")), SettingsTab::privacy);
    EXPECT_EQ(SettingsTabs::fromRawValue(QStringLiteral("Privacy")), std::nullopt);
}

}
