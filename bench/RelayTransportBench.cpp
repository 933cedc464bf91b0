// A relay request on loopback, start to answer: a small transcript round trip, and a
// voice answer at the Talk client's 8 MiB ceiling, declared and chunked, with the most
// heap the main thread held for it beyond the body's 8 MiB.
#include "HeapPeak.h"
#include "LoopbackRelay.h"
#include "RelayRequest.h"
#include "Task.h"
#include "TestApplication.h"
#include "TestScheduler.h"

#include <QNetworkAccessManager>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 voiceCeiling = 8 << 20;

RelayRequest::Answer sendOnce(TestScheduler& clock, QNetworkAccessManager& session, const QUrl& url,
                              std::optional<QByteArray> body, qint64 ceiling)
{
    QNetworkRequest request = RelayRequest::request(url, 60);
    request.setRawHeader("X-Nalo-Install", "0f8fad5b-d9cb-469f-a165-70867728950e");
    const Task<RelayRequest::Answer> task =
        startTask(clock, RelayRequest::send(&session, clock, std::move(request), std::move(body), 60, ceiling));
    clock.pumpUntil([&] { return task.isFinished(); }, std::chrono::seconds(30));
    return task.result().value_or(RelayRequest::Answer{});
}

void BM_RelayRoundTrip(benchmark::State& state)
{
    ensureTestApplication();
    TestScheduler clock;
    LoopbackRelay relay({200, R"({"text":"はい"})", {}});
    QNetworkAccessManager session;
    const QUrl url = RelayRequest::endpoint(relay.base(), u"v1/speech/transcribe");
    const QByteArray take(32 * 1024, 'w');
    for (auto _ : state) {
        const RelayRequest::Answer answer = sendOnce(clock, session, url, take, 1 << 20);
        if (answer.status != 200) state.SkipWithError("no answer");
    }
}
BENCHMARK(BM_RelayRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void voiceAnswer(benchmark::State& state, LoopbackRelay::Body kind)
{
    ensureTestApplication();
    TestScheduler clock;
    LoopbackRelay relay({200, std::string(std::size_t(voiceCeiling), 'v'), {}, kind});
    QNetworkAccessManager session;
    const QUrl url = RelayRequest::endpoint(relay.base(), u"v1/talk/voice");
    std::size_t mostHeld = 0;
    for (auto _ : state) {
        HeapPeak::start();
        RelayRequest::Answer answer = sendOnce(clock, session, url, QByteArray(R"({"text":"はい"})"), voiceCeiling);
        const std::size_t held = HeapPeak::stop();
        mostHeld = std::max(mostHeld, held);
        if (answer.status != 200 || answer.body.size() != voiceCeiling) state.SkipWithError("no whole answer");
        // Released outside the measure, like a caller done with it.
        answer = {};
    }
    state.counters["heap_over_ceiling_KiB"] = (double(mostHeld) - double(voiceCeiling)) / 1024;
    state.SetBytesProcessed(state.iterations() * voiceCeiling);
}

void BM_RelayVoiceAnswerDeclared(benchmark::State& state)
{
    voiceAnswer(state, LoopbackRelay::Body::whole);
}
BENCHMARK(BM_RelayVoiceAnswerDeclared)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RelayVoiceAnswerChunked(benchmark::State& state)
{
    voiceAnswer(state, LoopbackRelay::Body::chunked);
}
BENCHMARK(BM_RelayVoiceAnswerChunked)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}
