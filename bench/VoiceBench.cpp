#include "Espeak.h"
#include "FallbackVoice.h"
#include "Markup.h"
#include "SpokenKana.h"

#include <benchmark/benchmark.h>

namespace {

// A line is rendered whole before it is said, so its length is known as it starts: the
// time this takes is the delay before the first sound of a line not rendered ahead.
void render(benchmark::State& state, const QString& markup, AudioSpeed speed)
{
    const QString kana = SpokenKana::fromLine(Markup::parse(markup).value());
    const auto voice = FallbackVoice::japaneseVoice();
    const std::optional<QString> name = voice ? std::optional(voice->identifier) : std::nullopt;
    const std::atomic<bool> wholeText{false};
    double spoken = 0;
    for (auto _ : state) {
        const PcmClip clip = Espeak::synthesize(kana, name, FallbackVoice::wordsPerMinute(speed), wholeText);
        spoken = clip.seconds();
        benchmark::DoNotOptimize(clip);
    }
    state.counters["spoken_s"] = spoken;
}

// An onboarding or lesson line of about a dozen morae.
void BM_VoiceRenderTypicalLine(benchmark::State& state)
{
    render(state, QStringLiteral("{ご注文|ごちゅうもん}は {何|なん}に しますか？"), AudioSpeed::natural);
}
BENCHMARK(BM_VoiceRenderTypicalLine)->Unit(benchmark::kMillisecond);

// A long partner reply of some 120 morae, said slowly.
void BM_VoiceRenderLongLine(benchmark::State& state)
{
    render(state,
           QStringLiteral("{今日|きょう}は {天気|てんき}が いいですね。 {駅|えき}の {近|ちか}くに {新|あたら}しい "
                          "{喫茶店|きっさてん}が できたので、 {一緒|いっしょ}に {行|い}きませんか？ コーヒーも "
                          "ケーキも とても おいしいと {聞|き}きました。 {午後|ごご}は {時間|じかん}が "
                          "ありますか？"),
           AudioSpeed::slow);
}
BENCHMARK(BM_VoiceRenderLongLine)->Unit(benchmark::kMillisecond);

}
