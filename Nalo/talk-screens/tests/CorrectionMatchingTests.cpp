#include "CorrectionMatching.h"
#include "Markup.h"

#include <gtest/gtest.h>

namespace {

using CorrectionMatching::correctionMarks;
using Entry = TalkSession::Entry;

QSet<qint64> marks(const char* said, const char* better)
{
    return correctionMarks(QString::fromUtf8(said), QString::fromUtf8(better));
}

TEST(CorrectionMarks, WordsOutsideTheCommonRun)
{
    const struct {
        const char* said;
        const char* better;
        QSet<qint64> marked;
    } cases[] = {
        {"コーヒー を ください。", "コーヒー を ください", {}},  // the same, spaces and stops aside
        {"", "コーヒー を ください", {}},                        // nothing comparable said
        {"。、", "コーヒー を ください", {}},
        {"abc ください", "ＡＢＣ ください", {}},  // width and case fold
        {"ABC", "abc", {}},
        {"ｶﾞ", "ガ", {}},                                    // half-width kana compose
        {"コーヒ", "コーヒー", {0}},                         // ー counts like a letter
        {"♪コーヒー", "コーヒー →", {}},                     // other symbols don't
        {"みず を ください", "{水|みず} を ください", {0}},  // kana don't match a kanji
        {"{水|みず} を", "{水|みず} を ください", {2}},      // said markup read as written
        {"き か", "か き", {1}},                             // a tie drops the said character
        {"1", "①", {0}},                                     // ① is not folded to 1
        {"コーヒー ください", "コーヒー を ください", {1}},
        {"コーヒー", "。 コーヒー", {}},  // a word of punctuation only
    };
    for (const auto& c : cases)
        EXPECT_EQ(marks(c.said, c.better), c.marked) << c.said << " / " << c.better;
}

TEST(CorrectionMarks, NoMarksPastFourHundredComparableCharacters)
{
    const QString limit(CorrectionMatching::maxComparable, QChar(u'か'));
    const QString over(CorrectionMatching::maxComparable + 1, QChar(u'か'));
    EXPECT_EQ(correctionMarks(limit, QStringLiteral("あ")), QSet<qint64>{0});
    EXPECT_EQ(correctionMarks(over, QStringLiteral("あ")), QSet<qint64>{});
    // Spaces and stops don't count towards the bound.
    EXPECT_EQ(correctionMarks(limit + QString(50, u'。'), QStringLiteral("あ")), QSet<qint64>{0});
    EXPECT_EQ(correctionMarks(QStringLiteral("あ"), over), QSet<qint64>{});
    CorrectionMatching::MarksCache cache;
    EXPECT_EQ(cache.marks(QStringLiteral("コーヒ"), QStringLiteral("コーヒー")), QSet<qint64>{0});
    EXPECT_EQ(cache.marks(QStringLiteral("コーヒ"), QStringLiteral("コーヒー")), QSet<qint64>{0});
}

TEST(CorrectionMatching, ComparableText)
{
    EXPECT_EQ(CorrectionMatching::comparableText(QStringLiteral("コーヒー、 を！ ♪ください。")),
              QStringLiteral("コーヒーをください"));
    EXPECT_EQ(CorrectionMatching::comparableText(QString()), QString());
}

MarkupWord word(const char* text)
{
    return Markup::displayLine(QString::fromUtf8(text))->words.first();
}

Entry heardLine(qint64 id, QList<MarkupWord> heard, QList<TalkCorrection> corrections)
{
    return Entry{id, Entry::Role::learner, QString(), std::nullopt, std::move(heard), std::move(corrections), true};
}

TEST(CorrectionMatching, SaidWordsFromTheHeardLine)
{
    const TalkCorrection fix{QStringLiteral("コーヒー ください"), QStringLiteral("コーヒー を ください"), QString()};
    const auto said = [&](const QList<Entry>& entries) { return CorrectionMatching::saidWords(fix, entries); };
    const MarkupWord um = word("えっと"), coffee = word("コーヒー"), please = word("ください"), stop = word("。"),
                     water = word("みず");

    EXPECT_EQ(said({}), std::nullopt);
    EXPECT_EQ(said({heardLine(1, {um, coffee, please, stop}, {fix})}), (QList<MarkupWord>{coffee, please, stop}));
    EXPECT_EQ(said({heardLine(1, {um, coffee, please, water}, {fix})}), (QList<MarkupWord>{coffee, please}));
    EXPECT_EQ(said({heardLine(1, {}, {fix})}), std::nullopt);
    EXPECT_EQ(said({heardLine(1, {um, coffee, please}, {})}), std::nullopt);  // no entry holds it
    // Only the first entry holding the correction is searched.
    EXPECT_EQ(said({heardLine(1, {um, water}, {fix}), heardLine(3, {coffee, please}, {fix})}), std::nullopt);
    // Half a heard word doesn't do.
    EXPECT_EQ(said({heardLine(1, {word("えっとコーヒー"), please}, {fix})}), std::nullopt);
    const TalkCorrection stops{QStringLiteral("。"), QStringLiteral("はい"), QString()};
    EXPECT_EQ(CorrectionMatching::saidWords(stops, {heardLine(1, {um, stop}, {stops})}), std::nullopt);
}

}
