/*
 * Checks how a Lexicon is built from lines of ruby markup. Each {base|reading} group adds its
 * reading under the exact base text and under a folded form of that base. A line that the markup
 * reader refuses adds nothing at all. Teaching no ruby groups gives a value equal to
 * Lexicon::empty().
 */
#include "Lexicon.h"
#include "MultiReading.h"

#include <gtest/gtest.h>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
// Builds the expected reading set from UTF-8 literals; repeats collapse, so order and duplicates
// in the list do not matter.
QSet<QString> set(std::initializer_list<const char*> items)
{
    QSet<QString> out;
    for (const char* s : items)
        out.insert(q(s));
    return out;
}

TEST(LexiconBuild, EveryRubyGroupTeachesOneReadingOfItsBase)
{
    const Lexicon lexicon(QStringList{q("{東京|とうきょう}に いきます"), q("{東京|ひがしきょう}"),
                                      q("{東京|とうきょう}へ"), q("{食|た}べます {本|ほん}")});
    // Three lines teach 東京, but the repeated とうきょう counts as a single member of the set.
    EXPECT_EQ(lexicon.readings(q("東京")), set({"とうきょう", "ひがしきょう"}));
    EXPECT_EQ(lexicon.readings(q("食")), set({"た"}));
    EXPECT_EQ(lexicon.foldedReadings(q("本")), set({"ほん"}));
    // Only whole ruby bases become keys: plain kana words and single characters taken from a
    // longer base find nothing.
    EXPECT_TRUE(lexicon.readings(q("いきます")).isEmpty());
    EXPECT_TRUE(lexicon.readings(q("京")).isEmpty());
}

TEST(LexiconBuild, RefusedLineAddsNothingEvenFromItsGoodWords)
{
    // The first line is refused because 東京 is kanji outside a ruby group, so even its valid {駅|えき}
    // group is dropped.
    const Lexicon lexicon(QStringList{q("{駅|えき} 東京"), q("{本|ほん}")});
    EXPECT_TRUE(lexicon.readings(q("駅")).isEmpty());
    EXPECT_EQ(lexicon.readings(q("本")), set({"ほん"}));
}

TEST(LexiconBuild, NothingTaughtEqualsTheEmptyLexicon)
{
    EXPECT_EQ(Lexicon(QStringList{}), Lexicon::empty());
    // A kana-only line has no ruby group and an unclosed brace is refused, so both lines leave the
    // lexicon empty.
    EXPECT_EQ(Lexicon(QStringList{q("わたし は がくせい です。"), q("{東京")}), Lexicon::empty());
    EXPECT_TRUE(Lexicon::empty().table.isEmpty());
    EXPECT_TRUE(Lexicon::empty().folded.isEmpty());
}

TEST(LexiconBuild, BasesWithOneFoldShareTheFoldedEntry)
{
    // Full-width and ASCII digits fold alike; the table keeps them apart.
    const Lexicon lexicon(QStringList{q("{３|さん}"), q("{3|み}")});
    EXPECT_EQ(lexicon.readings(q("３")), set({"さん"}));
    EXPECT_EQ(lexicon.readings(q("3")), set({"み"}));
    EXPECT_EQ(lexicon.foldedReadings(q("3")), set({"さん", "み"}));
    EXPECT_EQ(lexicon.folded.size(), 1);
}

TEST(MultiReadingTable, RowsKeepTheirOrder)
{
    const auto& table = MultiReading::table();
    EXPECT_EQ(table.size(), 15);
    EXPECT_EQ(table.value(q("明日")), (QStringList{q("あした"), q("あす"), q("みょうにち")}));
    EXPECT_EQ(table.value(q("生")), (QStringList{q("なま"), q("せい"), q("しょう"), q("い"), q("う")}));
    EXPECT_EQ(table.value(q("開いて")), (QStringList{q("あいて"), q("ひらいて")}));
    EXPECT_FALSE(table.contains(q("明後日")));
    EXPECT_FALSE(table.contains(q("月")));
}

}
