/*
 * Checks how word spans split the range from 0 to 1 among words by their kana keys, and how word
 * states follow from a progress value along that range.
 */
#include "JapaneseTextLayout.h"
#include "Kana.h"
#include "Markup.h"

#include <gtest/gtest.h>

namespace {

using JapaneseTextLayout::Span;
using JapaneseTextLayout::WordState;

QList<MarkupWord> words(const char* markup)
{
    return Markup::parse(QString::fromUtf8(markup)).value().words;
}

TEST(WordSpans, SharesFollowMorae)
{
    // This word's one kana segment is empty, so it has no keys, yet the spans below still give it
    // one share of six: the five keys of ありがとう end the first span at 5/6.
    const MarkupWord noKeys{{MarkupSegment::kana(QString())}, false};
    QList<MarkupWord> list = words("ありがとう");
    ASSERT_EQ(Kana::keys(list).size(), 5);
    list.append(noKeys);
    const QList<Span> spans = JapaneseTextLayout::wordSpans(list);
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[0].start, 0);
    EXPECT_DOUBLE_EQ(spans[0].end, 5.0 / 6);
    EXPECT_EQ(spans[1].start, spans[0].end);
    EXPECT_DOUBLE_EQ(spans[1].end, 1);
    EXPECT_TRUE(JapaneseTextLayout::wordSpans({}).isEmpty());
}

TEST(WordSpans, StatesFromProgress)
{
    const QList<MarkupWord> list = words("あめ くも ゆき");
    struct Case {
        double progress;
        QList<WordState> states;
    };
    // The three words are equal in length. A progress on a boundary, such as 1/3, makes the word
    // starting there current. A progress of 1 or more marks every word said, and a negative one
    // hides them all.
    const Case cases[] = {
        {0, {WordState::current, WordState::hidden, WordState::hidden}},
        {0.5, {WordState::said, WordState::current, WordState::hidden}},
        {1.0 / 3, {WordState::said, WordState::current, WordState::hidden}},
        {0.999, {WordState::said, WordState::said, WordState::current}},
        {1, {WordState::said, WordState::said, WordState::said}},
        {7, {WordState::said, WordState::said, WordState::said}},
        {-1, {WordState::hidden, WordState::hidden, WordState::hidden}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(JapaneseTextLayout::wordStates(list, c.progress), c.states);
    }
    EXPECT_TRUE(JapaneseTextLayout::wordStates(QList<MarkupWord>{}, 0.5).isEmpty());
}

}
