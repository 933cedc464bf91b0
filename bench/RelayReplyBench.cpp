#include "ServerRecognizer.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

// A transcription reply as large as the client reads, filled with tokens: what a
// relay can make the client decode at most for one spoken answer.
QByteArray tokensAtTheCeiling()
{
    const QByteArray one = R"({"surface":"駅","reading":"えき","particle":false},)";
    QByteArray body = R"({"text":"駅","tokens":[)";
    while (body.size() + one.size() + 2 <= ServerRecognizer::maxReplyBytes)
        body += one;
    body.chop(1);
    body += "]}";
    return body;
}

void BM_RelayReplyOfTokensAtTheCeiling(benchmark::State& state)
{
    const QByteArray body = tokensAtTheCeiling();
    for (auto _ : state) {
        Heard heard = ServerRecognizer::outcome(200, body, {});
        benchmark::DoNotOptimize(heard);
    }
    state.counters["bytes"] = double(body.size());
}
BENCHMARK(BM_RelayReplyOfTokensAtTheCeiling)->Unit(benchmark::kMillisecond);

}
