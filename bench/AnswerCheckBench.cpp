#include "AnswerCheck.h"
#include "HeardTake.h"
#include "JapaneseNumbers.h"
#include "Lexicon.h"
#include "ServerRecognizer.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

HeardToken token(const QString& surface, const std::optional<QString>& reading = std::nullopt, bool particle = false)
{
    return HeardToken{surface, reading, particle};
}

HeardTake takeOf(const QList<HeardToken>& tokens)
{
    HeardTake take;
    for (const HeardToken& t : tokens)
        take.text += t.surface;
    take.tokens = tokens;
    return take;
}

// The worst cases must be takes that the relay client passes on unchanged, or they
// would measure input that never reaches the check.
bool withinCaps(const HeardTake& take)
{
    return ServerRecognizer::heardTake(take.text, take.tokens) == take;
}

// A course's worth of lines for the lexicon, some teaching a word two readings.
Lexicon courseLexicon()
{
    return Lexicon(QStringList{
        q("{駅|えき} は どこ です か"),
        q("{東京|とうきょう} {駅|えき} まで おねがいします"),
        q("{水|みず} を ください"),
        q("{今日|きょう} は いい {天気|てんき} です ね"),
        q("{明日|あした} また {来|き}ます"),
        q("{明日|あす} の {朝|あさ}"),
        q("{一|ひと}つ ください"),
        q("{一日|いちにち} {中|じゅう}"),
        q("{日本|にほん} の {人|ひと}"),
        q("{日本|にっぽん}"),
        q("{大人|おとな} {二|ふた}り"),
        q("{上手|じょうず} です ね"),
        q("{何|なん}{時|じ} です か"),
        q("{何|なに} が いい です か"),
        q("{生|なま} ビール"),
        q("{先生|せんせい}"),
    });
}

// One answer of a phrase with three accepted answers, heard with a polite
// opening and the recognizer's punctuation: what every spoken answer costs.
void BM_AnswerCheckTypical(benchmark::State& state)
{
    const Lexicon lexicon = courseLexicon();
    const QList<QStringList> accepted{
        {q("{駅|えき} は どこ です か"), q("{駅|えき} は どちら です か"), q("{駅|えき} は どこ に あります か")}};
    const HeardTake take = takeOf({token(q("すみません"), q("すみません")), token(q("、")), token(q("駅"), q("えき")),
                                   token(q("は"), q("は"), true), token(q("どこ"), q("どこ")),
                                   token(q("です"), q("です")), token(q("か"), q("か")), token(q("。"))});
    for (auto _ : state) {
        const auto check = AnswerCheck::check(take, accepted, true, lexicon, WorkBudget(WorkBudget::standardLimit));
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(BM_AnswerCheckTypical)->Unit(benchmark::kMicrosecond);

// 200 tokens, 400 characters, every token with several readings (the lexicon,
// the several-readings table, numbers) and runs the lexicon knows; long accepted
// answers so that nothing is dismissed before the alignment, and courtesy words
// at both ends so that four variants are checked.
HeardTake manyReadings()
{
    const char* const words[] = {"明日", "今日", "何時", "一日", "上手", "日本", "生", "人", "方", "何", "日", "今"};
    QList<HeardToken> tokens{token(q("すみません"))};
    // 194 words of two characters and four of one: 5 + 392 + 3 = 400 characters.
    int two = 0, one = 0;
    for (int k = 0; tokens.size() < 199; ++k) {
        const QString w = q(words[k % 12]);
        if (w.size() == 2 && two < 194) {
            tokens.append(token(w));
            ++two;
        } else if (w.size() == 1 && one < 4) {
            tokens.append(token(w));
            ++one;
        }
    }
    tokens.append(token(q("どうも")));
    return takeOf(tokens);
}

QList<QStringList> longAnswers(const HeardTake& take)
{
    // The transcript itself, read three ways: the answers reach its length.
    const char* const readings[3][12] = {
        {"あした", "きょう", "なんじ", "いちにち", "じょうず", "にほん", "なま", "ひと", "かた", "なに", "ひ", "いま"},
        {"あす", "こんにち", "いつ", "ついたち", "うわて", "にっぽん", "せい", "じん", "ほう", "なん", "にち", "こん"},
        {"みょうにち", "きょう", "なんじ", "いちにち", "へた", "にほん", "しょう", "にん", "がた", "なに", "か",
         "いま"},
    };
    const char* const words[] = {"明日", "今日", "何時", "一日", "上手", "日本", "生", "人", "方", "何", "日", "今"};
    QList<QStringList> accepted(1);
    for (const auto& set : readings) {
        QStringList parts;
        for (qsizetype i = 1; i + 1 < take.tokens.size(); ++i) {
            const QString& surface = take.tokens[i].surface;
            QString reading = q(set[7]);
            for (int w = 0; w < 12; ++w)
                if (surface == q(words[w])) reading = q(set[w]);
            parts.append(u'{' + surface + u'|' + reading + u'}');
        }
        accepted[0].append(parts.join(u' '));
    }
    return accepted;
}

void BM_AnswerCheckWorstManyReadings(benchmark::State& state)
{
    const Lexicon lexicon = courseLexicon();
    const HeardTake take = manyReadings();
    const QList<QStringList> accepted = longAnswers(take);
    if (!withinCaps(take)) state.SkipWithError("input over the caps");
    AnswerCheck::Check last;
    for (auto _ : state) {
        last = AnswerCheck::check(take, accepted, true, lexicon, WorkBudget(WorkBudget::standardLimit));
        benchmark::DoNotOptimize(last);
    }
    state.counters["tokens"] = double(take.tokens.size());
    state.counters["chars"] = double(take.text.size());
    state.counters["readings"] = double(last.readings);
    state.counters["alignments"] = double(last.alignments);
    state.counters["work"] = double(last.work);
}
BENCHMARK(BM_AnswerCheckWorstManyReadings)->Unit(benchmark::kMillisecond);

// 200 number-like tokens of two digits (400 characters): every run of up to nine
// tokens is a number to read, clock times and digit-by-digit readings included.
void BM_AnswerCheckWorstNumbers(benchmark::State& state)
{
    const Lexicon lexicon = courseLexicon();
    QList<HeardToken> tokens;
    for (int i = 0; i < 200; ++i)
        tokens.append(token(QString::number(10 + (i * 37) % 90)));
    const HeardTake take = takeOf(tokens);
    // The numbers read one by one, as an answer of the same length would say them.
    QList<QStringList> accepted(1);
    for (int variant = 0; variant < 3; ++variant) {
        QStringList parts;
        for (const HeardToken& t : tokens) {
            const QStringList readings = JapaneseNumbers::readings(t.surface);
            parts.append(u'{' + t.surface + u'|' + readings.value(variant % readings.size()) + u'}');
        }
        accepted[0].append(parts.join(u' '));
    }
    if (!withinCaps(take)) state.SkipWithError("input over the caps");
    AnswerCheck::Check last;
    for (auto _ : state) {
        last = AnswerCheck::check(take, accepted, true, lexicon, WorkBudget(WorkBudget::standardLimit));
        benchmark::DoNotOptimize(last);
    }
    state.counters["readings"] = double(last.readings);
    state.counters["alignments"] = double(last.alignments);
    state.counters["work"] = double(last.work);
}
BENCHMARK(BM_AnswerCheckWorstNumbers)->Unit(benchmark::kMillisecond);

// The answer said over and over (the repetition search ignores the budget), each
// token with several readings.
void BM_AnswerCheckWorstRepetition(benchmark::State& state)
{
    const Lexicon lexicon = courseLexicon();
    QList<HeardToken> tokens;
    while (tokens.size() < 200) {
        tokens.append(token(q("今日")));
        tokens.append(token(q("日")));
    }
    const HeardTake take = takeOf(tokens);
    const QList<QStringList> accepted{
        {q("{今日|きょう} {日|ひ}"), q("{今日|こんにち} {日|にち}"), q("{今日|きょう} {日|か} {今日|きょう} {日|び}")}};
    if (!withinCaps(take)) state.SkipWithError("input over the caps");
    AnswerCheck::Check last;
    for (auto _ : state) {
        last = AnswerCheck::check(take, accepted, true, lexicon, WorkBudget(WorkBudget::standardLimit));
        benchmark::DoNotOptimize(last);
    }
    state.counters["readings"] = double(last.readings);
    state.counters["work"] = double(last.work);
}
BENCHMARK(BM_AnswerCheckWorstRepetition)->Unit(benchmark::kMillisecond);

// Text at the caps as the relay may send it, without tokens: kana full of は and へ,
// each of which the check also reads as the particle.
void BM_AnswerCheckWorstParticleKana(benchmark::State& state)
{
    const Lexicon lexicon = courseLexicon();
    QString text;
    while (text.size() < 400)
        text += q("はへはへ");
    const HeardTake take = ServerRecognizer::heardTake(text, std::nullopt);
    const QList<QStringList> accepted{
        {q("{駅|えき} は どこ です か"), q("{駅|えき} は どちら です か"), q("{駅|えき} は どこ に あります か")}};
    AnswerCheck::Check last;
    for (auto _ : state) {
        last = AnswerCheck::check(take, accepted, true, lexicon, WorkBudget(WorkBudget::standardLimit));
        benchmark::DoNotOptimize(last);
    }
    state.counters["tokens"] = double(take.tokens.size());
    state.counters["readings"] = double(last.readings);
    state.counters["work"] = double(last.work);
}
BENCHMARK(BM_AnswerCheckWorstParticleKana)->Unit(benchmark::kMillisecond);

}
