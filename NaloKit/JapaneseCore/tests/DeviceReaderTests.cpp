/*
 * Tests the device tokenizer. It checks the tokens and hiragana readings given for sample texts,
 * and that long text and several threads give stable results. It also checks that a missing
 * dictionary file is logged by name and leaves nothing readable until the default is restored, and
 * which words count as Latin.
 */
#include "DeviceReader.h"
#include "Markup.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// "surface|reading" per token, "-" for an absent reading, "|P" for a particle.
std::string described(const QList<HeardToken>& tokens)
{
    QStringList out;
    for (const HeardToken& t : tokens)
        out.append(t.surface + u'|' + t.reading.value_or(QStringLiteral("-"))
                   + (t.particle ? QStringLiteral("|P") : QString()));
    return out.join(u' ').toStdString();
}

TEST(DeviceReaderRead, TokensOfTheSystemTokenizer)
{
    // Every case below needs a working tokenizer, so the test stops here when none is available.
    ASSERT_TRUE(DeviceReader::isAvailable());
    const struct {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"", ""},
        {" 、。！？ ", ""},
        {"はい、 そうです。", "はい|はい そう|そう です|です"},
        {"私は学生です", "私|わたし は|は|P 学生|がくせい です|です"},
        {"はい", "はい|はい"},
        {"コーヒーをください", "コーヒー|こーひー を|を|P ください|ください"},
        {"ｶﾀｶﾅ", "カタカナ|かたかな"},
        {"10:30に", "10|- :|- 30|- に|に"},
        {"10 : 30", "10|- :|- 30|-"},
        {"１０：３０", "10|- :|- 30|-"},
        {"A:30", "A|- 30|-"},
        {"10:B", "10|- B|-"},
        {"OKです", "OK|- です|です"},
        {"Wi-Fiを使う", "Wi-Fi|- を|を|P 使う|つかう"},
        {"Wi‐Fiのdon't", "Wi‐Fi|- の|の don't|-"},
        {"Hello World", "HelloWorld|-"},
        {"ABC-", "ABC|-"},
        {"★〜♪", ""},
        // No token begins with a small kana or ー; the word before takes it, and an
        // unknown kana run is read as written.
        {"いじょうです", "いじょうです|いじょうです"},
        {"ろっぴゃくえん", "ろっ|ろっ ぴゃくえん|-"},
        {"こーひー", "こー|こー ひー|ひー"},
        {"ちゅうしゃじょうは", "ちゅうしゃじょうは|ちゅうしゃじょうは"},
        {"ょう", "ょう|-"},
        {"090ー1234", "090|- ー|- 1234|-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(described(DeviceReader::read(q(c.text))), c.tokens);
    }
}

TEST(DeviceReaderRead, LongTextIsReadWhole)
{
    // Far longer than any transcript: a Latin run still comes back as one word.
    const QList<HeardToken> latin = DeviceReader::read(QString(1500, u'a') + q("です"));
    // 1500 letters followed by です give two tokens: the Latin run whole, then です.
    ASSERT_EQ(latin.size(), 2);
    EXPECT_EQ(latin.at(0).surface, QString(1500, u'a'));

    QString sentence;
    for (int i = 0; i < 200; ++i)
        sentence += q("私は10:30に");
    const QList<HeardToken> tokens = DeviceReader::read(sentence);
    // Each 私は10:30に gives six tokens (私, は, 10, :, 30, に), so 200 repeats give 1200 tokens, 200 of
    // them bare colons.
    EXPECT_EQ(tokens.size(), 200 * 6);
    EXPECT_EQ(tokens.count(HeardToken{q(":"), std::nullopt, false}), 200);
}

TEST(DeviceReaderRead, ReadingsAreOnlyHiragana)
{
    // Each reading present must be non-empty hiragana or ー, even for full-width letters, katakana
    // and symbols in the input.
    for (const HeardToken& t : DeviceReader::read(q("明日ＡＴＭでヴァイオリンとPCを3台買いました★"))) {
        SCOPED_TRACE(t.surface.toStdString());
        if (!t.reading) continue;
        EXPECT_FALSE(t.reading->isEmpty());
        for (char32_t c : Unicode::scalars(*t.reading))
            EXPECT_TRUE((c >= 0x3041 && c <= 0x3096) || c == 0x30FC);
    }
}

TEST(DeviceReaderRead, SameTokensFromSeveralThreads)
{
    // The single-thread result is the reference each thread must reproduce.
    const QString text = q("明日の10:30に東京駅でWi-Fiを使いたいです。");
    const QList<HeardToken> expected = DeviceReader::read(text);
    ASSERT_FALSE(expected.isEmpty());
    // Each thread counts into its own slot, so no counter is shared between threads.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < mismatches.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                if (DeviceReader::read(text) != expected) ++mismatches[t];
        });
    for (auto& thread : threads)
        thread.join();
    for (int m : mismatches)
        EXPECT_EQ(m, 0);
}

// Collects log messages for the dictionary test through the handler below.
QStringList& logged()
{
    static QStringList lines;
    return lines;
}

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged().append(message);
}

TEST(DeviceReaderDictionary, AMissingDictionaryFileIsNamedAndNothingIsRead)
{
    const QTemporaryDir partial;  // holds the dictionary's settings and nothing else
    // With only the settings file copied, the next file found missing is the dictionary itself, so
    // the second case expects sys.dic to be named.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/var/lib/mecab/dic/ipadic-utf8/dicrc"), partial.filePath("dicrc")));
    const struct {
        QString folder;
        QString missing;
    } cases[] = {
        {QStringLiteral("/nonexistent/amvi-dictionary"), QStringLiteral("/nonexistent/amvi-dictionary/dicrc")},
        {partial.path(), partial.filePath("sys.dic")},
    };
    // The handler is installed for the loop and restored after it, so later tests log normally.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        logged().clear();
        DeviceReader::useDictionary(c.folder);
        EXPECT_FALSE(DeviceReader::isAvailable());
        EXPECT_EQ(DeviceReader::dictionaryFolder(), c.folder);
        // The missing file must appear in exactly one message; on failure every logged message is
        // printed.
        EXPECT_EQ(logged().filter(c.missing).size(), 1) << logged().join(u'\n').toStdString();
        EXPECT_TRUE(DeviceReader::read(q("東京に行きます")).isEmpty());
    }
    qInstallMessageHandler(previous);
    // An empty folder brings the tokenizer back, as the checks below show, so later tests still
    // find it available.
    DeviceReader::useDictionary(QString());
    EXPECT_TRUE(DeviceReader::isAvailable());
    EXPECT_EQ(described(DeviceReader::read(q("東京に行きます"))), "東京|とうきょう に|に 行き|いき ます|ます");
}

TEST(DeviceReaderLatinWord, LettersAndJoinersWithAtLeastOneLetter)
{
    // Accented, full-width and Roman-numeral letters count, joined by - or ’. Any digit, a space,
    // katakana or a word without a letter makes it not Latin.
    const struct {
        const char* word;
        bool latin;
    } cases[] = {
        {"OK", true},  {"Wi-Fi", true}, {"don’t", true}, {"Ｗｉ", true}, {"é", true},   {"Ⅻ", true},
        {"A4", false}, {"3D", false},   {"-", false},    {"", false},    {"ア", false}, {"Wi Fi", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(DeviceReader::isLatinWord(q(c.word)), c.latin);
    }
}

}
