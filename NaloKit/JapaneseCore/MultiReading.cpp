/*
 * A fixed table of written forms that each have several readings, built once on first use and
 * returned by reference; each list keeps its readings in the order given.
 */
#include "MultiReading.h"

namespace MultiReading {

const QHash<QString, QStringList>& table()
{
    // Keys are whole strings, and single kanji sit beside longer words that contain them, such as
    // 日 beside 今日 and 一日, so a lookup hits only the exact text. 辛い and 辛 are separate rows, and
    // the inflected 開いて is a key as written.
    static const QHash<QString, QStringList> rows{
        {QStringLiteral("明日"), {QStringLiteral("あした"), QStringLiteral("あす"), QStringLiteral("みょうにち")}},
        {QStringLiteral("今日"), {QStringLiteral("きょう"), QStringLiteral("こんにち")}},
        {QStringLiteral("何時"), {QStringLiteral("なんじ"), QStringLiteral("いつ")}},
        {QStringLiteral("一日"), {QStringLiteral("いちにち"), QStringLiteral("ついたち")}},
        {QStringLiteral("人"), {QStringLiteral("ひと"), QStringLiteral("じん"), QStringLiteral("にん")}},
        {QStringLiteral("方"), {QStringLiteral("かた"), QStringLiteral("ほう"), QStringLiteral("がた")}},
        {QStringLiteral("生"),
         {QStringLiteral("なま"), QStringLiteral("せい"), QStringLiteral("しょう"), QStringLiteral("い"),
          QStringLiteral("う")}},
        {QStringLiteral("今"), {QStringLiteral("いま"), QStringLiteral("こん")}},
        {QStringLiteral("何"), {QStringLiteral("なに"), QStringLiteral("なん")}},
        {QStringLiteral("日"),
         {QStringLiteral("ひ"), QStringLiteral("にち"), QStringLiteral("か"), QStringLiteral("び")}},
        {QStringLiteral("上手"), {QStringLiteral("じょうず"), QStringLiteral("うわて"), QStringLiteral("かみて")}},
        {QStringLiteral("下手"), {QStringLiteral("へた"), QStringLiteral("したて"), QStringLiteral("しもて")}},
        {QStringLiteral("辛い"), {QStringLiteral("からい"), QStringLiteral("つらい")}},
        {QStringLiteral("辛"), {QStringLiteral("から"), QStringLiteral("つら")}},
        {QStringLiteral("開いて"), {QStringLiteral("あいて"), QStringLiteral("ひらいて")}},
    };
    return rows;
}

}
