/*
 * Tests JapaneseNumbers, which turns written numbers into the kana readings a speaker might say:
 * counters with their sound changes, days, clock times, prices, digit-by-digit phone readings and
 * plain numbers. The parameterized suites give each input its full reading list, so both the
 * contents and the order are checked. Separate tests cover the inputs that give no readings, the
 * counter list, counterReadings, plainReadings, leadingNumber, digitwiseReadings and joinAll, a
 * product over lists of alternatives.
 */
#include "JapaneseNumbers.h"

#include <gtest/gtest.h>

#include <vector>

// Readable failures: gtest would otherwise print QString as raw bytes.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// An empty readings list asserts that the input gives no reading at all.
struct ReadingCase {
    const char16_t* text;
    std::vector<const char16_t*> readings;  // the full list, in order
};

// Names each parameter by its text, so a failing case shows which input it was.
void PrintTo(const ReadingCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.text).toStdString();
}

QStringList list(const std::vector<const char16_t*>& items)
{
    QStringList out;
    for (const char16_t* s : items)
        out.append(QString::fromUtf16(s));
    return out;
}

class NumberReadings : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(NumberReadings, GivesEveryReadingInOrder)
{
    const ReadingCase& c = GetParam();
    // Exact list equality, so order and repeats matter as well as the set of readings.
    EXPECT_EQ(JapaneseNumbers::readings(QString::fromUtf16(c.text)), list(c.readings));
}

// Sound changes in practice: 1本 gives いっぽん and 3本 さんぼん, while 8本 lists the changed はっぽん before the
// plain はちほん; 11つ and 3匹 give nothing.
INSTANTIATE_TEST_SUITE_P(
    Counters, NumberReadings,
    ::testing::Values(
        ReadingCase{u"1本", {u"いっぽん"}}, ReadingCase{u"3本", {u"さんぼん"}},
        ReadingCase{u"8本", {u"はっぽん", u"はちほん"}}, ReadingCase{u"10本", {u"じゅっぽん", u"じっぽん"}},
        ReadingCase{u"23本", {u"にじゅうさんぼん"}}, ReadingCase{u"8分", {u"はっぷん", u"はちふん"}},
        ReadingCase{u"20分", {u"にじゅっぷん", u"にじっぷん"}}, ReadingCase{u"300分", {u"さんびゃっぷん"}},
        ReadingCase{u"1000分", {u"せんぷん"}}, ReadingCase{u"3000杯", {u"さんぜんばい"}},
        ReadingCase{u"1000本", {u"せんぼん"}},
        ReadingCase{u"70本", {u"ななじゅっぽん", u"ななじっぽん", u"しちじゅっぽん", u"しちじっぽん"}},
        ReadingCase{u"3階", {u"さんがい", u"さんかい"}}, ReadingCase{u"100回", {u"ひゃっかい"}},
        ReadingCase{u"100歳", {u"ひゃくさい"}},
        ReadingCase{u"20歳", {u"にじゅっさい", u"にじっさい", u"はたち", u"にじゅうさい"}},
        ReadingCase{u"3ヶ月", {u"さんかげつ"}}, ReadingCase{u"6カ月間", {u"ろっかげつかん"}},
        ReadingCase{u"10人", {u"じゅうにん"}}, ReadingCase{u"4人", {u"よにん", u"よんにん"}},
        ReadingCase{u"9人", {u"きゅうにん", u"くにん"}}, ReadingCase{u"1人", {u"ひとり"}},
        ReadingCase{u"10つ", {u"とお"}}, ReadingCase{u"11つ", {}}, ReadingCase{u"2袋", {u"ふたふくろ"}},
        ReadingCase{u"3袋", {u"さんふくろ"}},
        ReadingCase{u"305号室",
                    {u"さんびゃくごごうしつ", u"さんまるごごうしつ", u"さんぜろごごうしつ", u"さんれいごごうしつ"}},
        ReadingCase{u"5万円", {u"ごまんえん"}}, ReadingCase{u"3匹", {}}));

// Special day names come first and the regular reading follows; 日中 and 日じゅう after a number read
// にちじゅう.
INSTANTIATE_TEST_SUITE_P(Days, NumberReadings,
                         ::testing::Values(ReadingCase{u"1日", {u"ついたち", u"いちにち"}},
                                           ReadingCase{u"20日", {u"はつか", u"にじゅうにち"}},
                                           ReadingCase{u"二十日", {u"はつか", u"にじゅうにち"}},
                                           ReadingCase{u"34日", {u"さんじゅうよんにち"}},
                                           ReadingCase{u"17日", {u"じゅうしちにち", u"じゅうななにち"}},
                                           ReadingCase{u"1日中", {u"いちにちじゅう"}},
                                           ReadingCase{u"3日中", {u"さんにちじゅう"}},
                                           ReadingCase{u"3日じゅう", {u"さんにちじゅう"}}));

// Full-width digits and colon read like ASCII, and 30 minutes also gives はん; 25:00, 9:60,
// one-digit minutes, 123:45 and 1:2:3 are all rejected.
INSTANTIATE_TEST_SUITE_P(
    HoursAndClock, NumberReadings,
    ::testing::Values(ReadingCase{u"7時", {u"しちじ", u"ななじ"}}, ReadingCase{u"4時", {u"よじ"}},
                      ReadingCase{u"10時半", {u"じゅうじはん"}},
                      ReadingCase{u"10時30分", {u"じゅうじさんじゅっぷん", u"じゅうじさんじっぷん", u"じゅうじはん"}},
                      ReadingCase{u"十時", {u"じゅうじ"}}, ReadingCase{u"2時間半", {u"にじかんはん"}},
                      ReadingCase{u"9時間", {u"くじかん"}}, ReadingCase{u"10時ごろ", {}},
                      ReadingCase{u"10:30", {u"じゅうじさんじゅっぷん", u"じゅうじさんじっぷん", u"じゅうじはん"}},
                      ReadingCase{u"9:05", {u"くじごふん"}}, ReadingCase{u"0:00", {u"ぜろじ", u"れいじ"}},
                      ReadingCase{u"１０：３０", {u"じゅうじさんじゅっぷん", u"じゅうじさんじっぷん", u"じゅうじはん"}},
                      ReadingCase{u"25:00", {}}, ReadingCase{u"9:60", {}}, ReadingCase{u"9:5", {}},
                      ReadingCase{u"123:45", {}}, ReadingCase{u"1:2:3", {}}));

// Uncommaed digit strings also get digit-by-digit readings, but 1,000 gives only せん. ¥ and 円 may
// both appear, while ¥ alone or with ドル gives nothing. 100000000 has only digitwise readings,
// since the plain range ends below it.
INSTANTIATE_TEST_SUITE_P(
    PlainAndPrices, NumberReadings,
    ::testing::Values(ReadingCase{u"100", {u"ひゃく"}}, ReadingCase{u"300", {u"さんびゃく"}},
                      ReadingCase{u"4", {u"よん", u"し"}}, ReadingCase{u"10", {u"じゅう", u"とお"}},
                      ReadingCase{u"十", {u"じゅう", u"とお"}}, ReadingCase{u"0", {u"ぜろ", u"れい"}},
                      ReadingCase{u"三万五千", {u"さんまんごせん"}},
                      ReadingCase{u"1000", {u"せん", u"いちぜろぜろぜろ", u"いちれいれいれい", u"いちまるまるまる"}},
                      ReadingCase{u"1,000", {u"せん"}},
                      ReadingCase{u"11000",
                                  {u"いちまんせん", u"いちまんいっせん", u"いちいちぜろぜろぜろ",
                                   u"いちいちれいれいれい", u"いちいちまるまるまる"}},
                      ReadingCase{u"05", {u"ぜろごー", u"ぜろご", u"れいごー", u"れいご", u"まるごー", u"まるご"}},
                      ReadingCase{u"100000000",
                                  {u"いちぜろぜろぜろぜろぜろぜろぜろぜろ", u"いちれいれいれいれいれいれいれいれい",
                                   u"いちまるまるまるまるまるまるまるまる"}},
                      ReadingCase{u"12,345,678",
                                  {u"せんにひゃくさんじゅうよんまんごせんろっぴゃくななじゅうはち",
                                   u"せんにひゃくさんじゅうよんまんごせんろっぴゃくしちじゅうはち"}},
                      ReadingCase{u"¥500", {u"ごひゃくえん"}}, ReadingCase{u"￥５００", {u"ごひゃくえん"}},
                      ReadingCase{u"¥1,000", {u"せんえん"}}, ReadingCase{u"1,000円", {u"せんえん"}},
                      ReadingCase{u"¥500円", {u"ごひゃくえん"}}, ReadingCase{u"¥300ドル", {}}, ReadingCase{u"¥", {}}));

// Full-width digits, a space and a trailing 。 are tolerated, and one dash-like joiner gives の or
// nothing between the numbers. A double dash, a leading minus, trailing Latin letters, 一億 and
// over-long digit strings give nothing; 16 digits fail where 15 still pass.
INSTANTIATE_TEST_SUITE_P(WrittenForms, NumberReadings,
                         ::testing::Values(ReadingCase{u"３本", {u"さんぼん"}}, ReadingCase{u"3 本", {u"さんぼん"}},
                                           ReadingCase{u"3本。", {u"さんぼん"}},
                                           ReadingCase{u"3ー4", {u"さんのよん", u"さんよん"}},
                                           ReadingCase{u"3–4", {u"さんのよん", u"さんよん"}}, ReadingCase{u"3--4", {}},
                                           ReadingCase{u"-5", {}}, ReadingCase{u"", {}}, ReadingCase{u"。", {}},
                                           ReadingCase{u"本", {}}, ReadingCase{u"abc", {}}, ReadingCase{u"3本abc", {}},
                                           ReadingCase{u"一億", {}}, ReadingCase{u"12345678901234567890", {}},
                                           ReadingCase{u"1234567890123456", {}},
                                           ReadingCase{u"123456789012345-6", {}}));

// Readings come in blocks of 12: index 0 starts the block that joins groups with の, index 12 the
// block without it, so two blocks give 24.
TEST(NumberReadings, PhoneNumbersReadByGroups)
{
    const QStringList tokyo = JapaneseNumbers::readings(u"03-1234-5678");
    ASSERT_EQ(tokyo.size(), 24);
    EXPECT_EQ(tokyo[0], QStringLiteral("ぜろさんのいちにーさんよんのごーろくななはち"));
    EXPECT_EQ(tokyo[12], QStringLiteral("ぜろさんいちにーさんよんごーろくななはち"));

    const QStringList mobile = JapaneseNumbers::readings(u"090-1234-5678");
    ASSERT_EQ(mobile.size(), 24);
    EXPECT_EQ(mobile[0], QStringLiteral("ぜろきゅうぜろのいちにーさんよんのごーろくななはち"));
    EXPECT_EQ(mobile[12], QStringLiteral("ぜろきゅうぜろいちにーさんよんごーろくななはち"));

    // Ten digits without dashes: the Tokyo grouping, then 3-3-4, then none.
    const QStringList plain = JapaneseNumbers::readings(u"0312345678");
    // Three groupings of 12 each give 36; index 12 starts the 3-3-4 split, shown by の after
    // ぜろさんいち.
    ASSERT_EQ(plain.size(), 36);
    EXPECT_EQ(plain[0], QStringLiteral("ぜろさんのいちにーさんよんのごーろくななはち"));
    EXPECT_EQ(plain[12], QStringLiteral("ぜろさんいちのにーさんよんのごーろくななはち"));
    EXPECT_EQ(plain[24], QStringLiteral("ぜろさんいちにーさんよんごーろくななはち"));
}

TEST(NumberReadings, HourChainsStopAtTwoHours)
{
    // Each 7時 doubles the readings; a chain of them must not multiply without bound.
    EXPECT_EQ(JapaneseNumbers::readings(u"7時7時"),
              list({u"しちじしちじ", u"しちじななじ", u"ななじしちじ", u"ななじななじ"}));
    // Three hour words give an empty list rather than a cut-short one.
    EXPECT_EQ(JapaneseNumbers::readings(u"1時2時3時"), QStringList{});
    EXPECT_EQ(JapaneseNumbers::readings(QStringLiteral("7時").repeated(40)), QStringList{});
}

// Inputs far past any readable length return empty rather than being expanded.
TEST(NumberReadings, LongInputsGiveNothing)
{
    EXPECT_EQ(JapaneseNumbers::readings(QStringLiteral("9").repeated(100000)), QStringList{});
    EXPECT_EQ(JapaneseNumbers::readings(QStringLiteral("九千万").repeated(100000)), QStringList{});
    EXPECT_EQ(JapaneseNumbers::readings(QString(QStringLiteral("1-").repeated(50000) + u'1')), QStringList{});
    EXPECT_EQ(JapaneseNumbers::readings(QStringLiteral("3本").repeated(50000)), QStringList{});
}

// Each counter in the list must read after 5; the size is pinned at 27, so a change to the list
// shows up here.
TEST(NumberReadings, EveryListedCounterReads)
{
    const QStringList& counters = JapaneseNumbers::counters();
    EXPECT_EQ(counters.size(), 27);
    for (const QString& counter : counters) {
        SCOPED_TRACE(counter.toStdString());
        EXPECT_FALSE(JapaneseNumbers::readings(QString(u'5' + counter)).isEmpty());
    }
}

// counterReadings takes the value directly: 0 and 10000 give nothing with 万円, and 100000000 or a
// negative value give nothing with 本.
TEST(CounterReadings, TenThousandsOfYen)
{
    using JapaneseNumbers::counterReadings;
    EXPECT_EQ(counterReadings(3, u"万円"), QStringList{QStringLiteral("さんまんえん")});
    EXPECT_EQ(counterReadings(0, u"万円"), QStringList{});
    EXPECT_EQ(counterReadings(10000, u"万円"), QStringList{});
    EXPECT_EQ(counterReadings(100000000, u"本"), QStringList{});
    EXPECT_EQ(counterReadings(-1, u"本"), QStringList{});
}

// Plain numbers

struct PlainCase {
    qint64 n;
    std::vector<const char16_t*> readings;
};

void PrintTo(const PlainCase& c, std::ostream* os)
{
    *os << c.n;
}

class PlainReadings : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainReadings, SpellsTheNumber)
{
    EXPECT_EQ(JapaneseNumbers::plainReadings(GetParam().n), list(GetParam().readings));
}

// The range is 0 to 99999999, and 100000000 and -1 give nothing. 10 has only じゅう here, while
// readings() also gives とお, and 11000 lists いちまんせん before いちまんいっせん.
INSTANTIATE_TEST_SUITE_P(
    Examples, PlainReadings,
    ::testing::Values(
        PlainCase{4, {u"よん", u"し"}}, PlainCase{9, {u"きゅう", u"く"}}, PlainCase{14, {u"じゅうよん"}},
        PlainCase{7, {u"なな", u"しち"}}, PlainCase{17, {u"じゅうなな", u"じゅうしち"}},
        PlainCase{0, {u"ぜろ", u"れい"}}, PlainCase{10, {u"じゅう"}}, PlainCase{300, {u"さんびゃく"}},
        PlainCase{600, {u"ろっぴゃく"}}, PlainCase{8000, {u"はっせん"}}, PlainCase{1000, {u"せん"}},
        PlainCase{2525, {u"にせんごひゃくにじゅうご"}}, PlainCase{10000, {u"いちまん"}},
        PlainCase{11000, {u"いちまんせん", u"いちまんいっせん"}}, PlainCase{40004, {u"よんまんよん"}},
        PlainCase{10000000, {u"せんまん"}},
        PlainCase{99999999, {u"きゅうせんきゅうひゃくきゅうじゅうきゅうまんきゅうせんきゅうひゃくきゅうじゅうきゅう"}},
        PlainCase{100000000, {}}, PlainCase{-1, {}}));

// used is the count of characters taken from the start, e.g. 4 for 三万五千 in 三万五千円.
struct LeadingCase {
    const char16_t* text;
    std::optional<JapaneseNumbers::LeadingNumber> expected;
};

void PrintTo(const LeadingCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.text).toStdString();
}

class LeadingNumbers : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingNumbers, ReadsTheNumeralsAtTheStart)
{
    const auto got = JapaneseNumbers::leadingNumber(QString::fromUtf16(GetParam().text));
    const auto& want = GetParam().expected;
    // Presence must agree first; value and used are compared only when a number is expected.
    ASSERT_EQ(got.has_value(), want.has_value());
    if (want) {
        EXPECT_EQ(got->value, want->value);
        EXPECT_EQ(got->used, want->used);
    }
}

// Reading stops at the first character that is not taken: 一億 gives 1 with 億 left over. 123456789
// and 九千万九千万 would both pass 99999999 and give nothing.
INSTANTIATE_TEST_SUITE_P(Examples, LeadingNumbers,
                         ::testing::Values(LeadingCase{u"3本", JapaneseNumbers::LeadingNumber{3, 1}},
                                           LeadingCase{u"二十日", JapaneseNumbers::LeadingNumber{20, 2}},
                                           LeadingCase{u"十二", JapaneseNumbers::LeadingNumber{12, 2}},
                                           LeadingCase{u"百二十三", JapaneseNumbers::LeadingNumber{123, 4}},
                                           LeadingCase{u"二〇二四年", JapaneseNumbers::LeadingNumber{2024, 4}},
                                           LeadingCase{u"三万五千円", JapaneseNumbers::LeadingNumber{35000, 4}},
                                           LeadingCase{u"万", JapaneseNumbers::LeadingNumber{10000, 1}},
                                           LeadingCase{u"一億", JapaneseNumbers::LeadingNumber{1, 1}},
                                           LeadingCase{u"99999999", JapaneseNumbers::LeadingNumber{99999999, 8}},
                                           LeadingCase{u"本", std::nullopt}, LeadingCase{u"", std::nullopt},
                                           LeadingCase{u"123456789", std::nullopt},
                                           LeadingCase{u"九千万九千万", std::nullopt}));

// 05 gives 12 readings with repeats, 6 once uniqued. Ten digits come as 2-4-4 at index 0, 3-3-4 at
// 12 and ungrouped at 24; eleven digits as 3-4-4 and ungrouped. 15 digits give only the 12
// ungrouped readings, and 16 give none.
TEST(DigitwiseReadings, GroupsByLength)
{
    using JapaneseNumbers::digitwiseReadings;
    const QStringList five = digitwiseReadings(u"05");
    EXPECT_EQ(five.size(), 12);
    EXPECT_EQ(JapaneseNumbers::uniqued(five),
              list({u"ぜろごー", u"ぜろご", u"れいごー", u"れいご", u"まるごー", u"まるご"}));

    const QStringList ten = digitwiseReadings(u"0123456789");
    ASSERT_EQ(ten.size(), 36);
    EXPECT_EQ(ten[0], QStringLiteral("ぜろいちのにーさんよんごーのろくななはちきゅう"));
    EXPECT_EQ(ten[12], QStringLiteral("ぜろいちにーのさんよんごーのろくななはちきゅう"));
    EXPECT_EQ(ten[24], QStringLiteral("ぜろいちにーさんよんごーろくななはちきゅう"));

    const QStringList eleven = digitwiseReadings(u"09012345678");
    ASSERT_EQ(eleven.size(), 24);
    EXPECT_EQ(eleven[0], QStringLiteral("ぜろきゅうぜろのいちにーさんよんのごーろくななはち"));

    EXPECT_EQ(digitwiseReadings(u"123456789012345").size(), 12);
    EXPECT_EQ(digitwiseReadings(u"1234567890123456"), QStringList{});
}

// The first list varies slowest: a1 a2 b1 b2. Any empty list empties the product, and no lists
// gives a single empty string.
TEST(JoinAll, FormsTheProductInOrder)
{
    using JapaneseNumbers::joinAll;
    EXPECT_EQ(joinAll({list({u"a", u"b"}), list({u"1", u"2"})}), list({u"a1", u"a2", u"b1", u"b2"}));
    EXPECT_EQ(joinAll({list({u"a"}), {}, list({u"b"})}), QStringList{});
    EXPECT_EQ(joinAll({}), QStringList{QString()});
}

}
