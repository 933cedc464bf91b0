#include "JapaneseTextLayout.h"
#include "Markup.h"

#include <gtest/gtest.h>

namespace {

using Piece = JapaneseRun::Piece;

QList<MarkupWord> parse(const char* markup)
{
    auto line = Markup::parse(QString::fromUtf8(markup));
    EXPECT_TRUE(line.has_value()) << markup;
    return line ? line->words : QList<MarkupWord>{};
}

MarkupWord kana(const char* text)
{
    return MarkupWord{{MarkupSegment::kana(QString::fromUtf8(text))}, false};
}

Piece ruby(const char* base, const char* reading)
{
    return Piece{QString::fromUtf8(base), QString::fromUtf8(reading)};
}

Piece plain(const char* text)
{
    return Piece{QString::fromUtf8(text), std::nullopt};
}

TEST(JapaneseRuns, SentenceMeltsItsStopIntoTheLastKana)
{
    // The strict reader never lets a word begin with 。; display text and heard text do.
    QList<MarkupWord> words = parse("{今日|きょう}は いい {天気|てんき}です");
    words.append(kana("。"));
    const QList<JapaneseRun> runs = JapaneseTextLayout::runs(words);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0], (JapaneseRun{{ruby("今日", "きょう"), plain("は")}, {0}}));
    EXPECT_EQ(runs[1], (JapaneseRun{{plain("いい")}, {1}}));
    EXPECT_EQ(runs[2], (JapaneseRun{{ruby("天気", "てんき"), plain("です。")}, {2, 3}}));
}

TEST(JapaneseRuns, WordsThatCannotBeginARunJoinTheOneBefore)
{
    // ー and ゃ join the run before; as the first word of the line they start one.
    QList<JapaneseRun> runs = JapaneseTextLayout::runs({kana("こ"), kana("ーひ"), kana("ゃく")});
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].pieces, (QList<Piece>{plain("こーひゃく")}));
    EXPECT_EQ(runs[0].words, (QList<qint64>{0, 1, 2}));

    runs = JapaneseTextLayout::runs({kana("ーひ"), kana("こ")});
    ASSERT_EQ(runs.size(), 2);

    // A joining ruby group never merges into the kana before it.
    const MarkupWord months{{MarkupSegment::ruby(QStringLiteral("ヶ月"), QStringLiteral("かげつ"))}, false};
    runs = JapaneseTextLayout::runs({MarkupWord{{MarkupSegment::ruby("3", QStringLiteral("さん"))}, false}, months});
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].pieces, (QList<Piece>{ruby("3", "さん"), ruby("ヶ月", "かげつ")}));
}

TEST(JapaneseRuns, EmptyWordsMakeNoRuns)
{
    EXPECT_TRUE(JapaneseTextLayout::runs({}).isEmpty());
    const MarkupWord empty{{MarkupSegment::kana(QString()), MarkupSegment::bare(QString())}, false};
    EXPECT_TRUE(JapaneseTextLayout::runs({empty, empty}).isEmpty());
    // A ruby group with an empty base as a word's only segment is skipped, index and all.
    const MarkupWord emptyBase{{MarkupSegment::ruby(QString(), QStringLiteral("は"))}, false};
    const QList<JapaneseRun> runs = JapaneseTextLayout::runs({kana("あ"), emptyBase, kana("い")});
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].words, QList<qint64>{0});
    EXPECT_EQ(runs[1].words, QList<qint64>{2});
}

TEST(JapaneseRuns, PunctuationAtTheEdges)
{
    struct Case {
        const char* text;
        const char* leading;
        const char* trailing;
    };
    const Case cases[] = {
        {"「", "「", ""},     {"「はい」", "「", "」"},
        {"はい。", "", "。"}, {"ーはい", "", ""},  // the long-vowel mark is never a sign
        {"$5!", "$", "!"},    {"。、", "。、", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QList<Piece> pieces{plain(c.text)};
        EXPECT_EQ(JapaneseTextLayout::leadingPunctuation(pieces), QString::fromUtf8(c.leading));
        EXPECT_EQ(JapaneseTextLayout::trailingPunctuation(pieces), QString::fromUtf8(c.trailing));
    }
}

TEST(JapaneseRuns, KanaBesideNeighbouringRubyGroups)
{
    const Piece nextRuby = ruby("天", "てん");
    using JapaneseTextLayout::kanaAfter;
    using JapaneseTextLayout::KanaStretch;
    EXPECT_EQ(kanaAfter({plain("は")}, nextRuby), (KanaStretch{QStringLiteral("は"), true}));
    EXPECT_EQ(kanaAfter({plain("は、")}, nextRuby), (KanaStretch{QStringLiteral("は、"), true}));
    EXPECT_EQ(kanaAfter({plain("は1")}, nextRuby), (KanaStretch{QStringLiteral("は"), false}));
    EXPECT_EQ(kanaAfter({nextRuby, plain("は")}, std::nullopt), (KanaStretch{QString(), true}));
    EXPECT_EQ(kanaAfter({plain("は")}, plain("い")), (KanaStretch{QStringLiteral("は"), false}));
    EXPECT_EQ(kanaAfter({}, nextRuby), (KanaStretch{QString(), true}));
    EXPECT_EQ(kanaAfter({plain("はa")}, std::nullopt), (KanaStretch{QStringLiteral("は"), false}));
    // Symbols stop the walk, punctuation and the long-vowel mark do not.
    EXPECT_EQ(kanaAfter({plain("ー・+")}, std::nullopt), (KanaStretch{QStringLiteral("ー・"), false}));

    // Backwards: the nearest Character first, and the run two before decides what lies beyond.
    using JapaneseTextLayout::kanaBefore;
    EXPECT_EQ(kanaBefore(QList<Piece>{ruby("日", "ひ")}, {plain("のは")}), (KanaStretch{QStringLiteral("はの"), true}));
    EXPECT_EQ(kanaBefore(std::nullopt, {plain("のは")}), (KanaStretch{QStringLiteral("はの"), false}));
    EXPECT_EQ(kanaBefore(std::nullopt, {ruby("日", "ひ"), plain("に")}), (KanaStretch{QStringLiteral("に"), true}));
}

TEST(JapaneseRuns, NumberReadingsCountOnlyAllDigitBases)
{
    const Piece three = ruby("3", "さん");
    const Piece ten = ruby("10", "じゅう");
    using JapaneseTextLayout::hasDigitRubies;
    EXPECT_FALSE(hasDigitRubies({JapaneseRun{{three}, {0}}}));
    EXPECT_TRUE(hasDigitRubies({JapaneseRun{{three}, {0}}, JapaneseRun{{plain("と"), ten}, {1}}}));
    EXPECT_FALSE(hasDigitRubies({JapaneseRun{{three, ruby("3時", "さんじ")}, {0}}}));
}

TEST(JapaneseRuns, BaseUnitsKeepDigitGroupsWhole)
{
    struct Case {
        const char* text;
        QStringList units;
    };
    const Case cases[] = {
        {"12,500", {"12,500"}},         {",5", {",", "5"}},     {"1,000円", {"1,000", "円"}}, {"2時", {"2", "時"}},
        {"１，０００", {"１，０００"}}, {"天気", {"天", "気"}}, {"𠮟る", {"𠮟", "る"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JapaneseTextLayout::baseUnits(QString::fromUtf8(c.text)), c.units);
    }
}

TEST(JapaneseRuns, MarkedRunsAndParticleGlue)
{
    QList<MarkupWord> words = parse("{今日|きょう} は");
    words.append(kana("。"));
    words.append(parse("{雨|あめ} はい"));
    const QList<JapaneseRun> runs = JapaneseTextLayout::runs(words);
    ASSERT_EQ(runs.size(), 4);  // 今日 / は。 / 雨 / はい
    EXPECT_EQ(JapaneseTextLayout::markedRuns(runs, {2, 3}), (QList<qint64>{1, 2}));
    EXPECT_EQ(JapaneseTextLayout::markedRuns(runs, {7}), QList<qint64>{});
    // は。 is a particle word once its stop is set aside; はい and a ruby word are not.
    EXPECT_EQ(JapaneseTextLayout::glue(runs, words), (QList<bool>{false, true, false, false}));
    EXPECT_TRUE(JapaneseTextLayout::isParticleWord({MarkupSegment::kana(QStringLiteral("は。"))}));
    EXPECT_FALSE(JapaneseTextLayout::isParticleWord({MarkupSegment::ruby(QStringLiteral("葉"), QStringLiteral("は"))}));
    // A run whose first word index points past the words is never glued.
    EXPECT_EQ(JapaneseTextLayout::glue({runs[0], JapaneseRun{{plain("は")}, {9}}}, words), (QList<bool>{false, false}));
}

}
