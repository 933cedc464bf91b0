/*
 * Fuzzes the markup readers and the kana and romaji steps with random short lines. Each call must
 * return either a value or a refusal that carries the line and a reason. A strict parse that
 * succeeds must hold non-empty words with no bare segments. A second test checks that very long
 * runs of one character finish with the expected result.
 */
#include "Kana.h"
#include "Markup.h"
#include "Romaji.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Random lines over the scalars that steer the readers (ruby syntax, separators,
// word-start marks, small kana, ー, kanji, digits, Latin, punctuation, a scalar
// outside the BMP): every call must give a value or a refusal, never crash.
TEST(TextCoreRobustness, RandomLinesNeverBreakTheReaders)
{
    const std::u32string alphabet =
        U"{|}{|} \t\u3000\uFEFFかきゃっんーぁゕうい日本々3３Aａ。、！!…「」・ヴァ\U00020B9F\u0301";
    // The fixed seed makes every run draw the same lines, so a failure can be reproduced.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    // Lengths start at zero, so the empty line is also drawn.
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 4000; ++round) {
        Unicode::Scalars scalars;
        for (int n = length(random); n > 0; --n)
            scalars.push_back(alphabet[pick(random)]);
        const QString text = Unicode::fromScalars(scalars);
        SCOPED_TRACE(text.toStdString());

        if (const auto line = Markup::parse(text)) {
            EXPECT_FALSE(line->words.isEmpty());
            for (const MarkupWord& word : line->words) {
                EXPECT_FALSE(word.segments.isEmpty());
                for (const MarkupSegment& s : word.segments)
                    EXPECT_FALSE(s.isBare());
            }
            // The results are discarded; these calls only need to return on every accepted line.
            Kana::morae(line->words);
            Romaji::line(line->words);
        } else {
            EXPECT_EQ(line.error().markup, text);
            EXPECT_FALSE(line.error().reason.isEmpty());
        }
        if (const auto line = Markup::displayLine(text)) {
            EXPECT_FALSE(line->words.isEmpty());
            Kana::keys(line->words);
            Romaji::text(line->words);
            line->reading();
        }
        Kana::keys(QStringView(text));
        Kana::syllables(text);
    }
}

TEST(TextCoreRobustness, LongRunsStayLinear)
{
    // 200,000 。 after はい collapse to one ellipsis in the romaji, 200,000 braces are refused as
    // unclosed, and a long run of ー yields no keys.
    const QString dots = QString(u'。').repeated(200000);
    EXPECT_EQ(Romaji::line(Markup::displayLine(u"はい" + dots).value().words).text, QStringLiteral("Hai..."));
    const QString braces = QString(u'{').repeated(200000);
    EXPECT_EQ(Markup::parse(braces).error().reason, QStringLiteral("unclosed ruby group"));
    EXPECT_EQ(Kana::keys(QStringView(QString(u'ー').repeated(200000))).size(), 0);
}

}
