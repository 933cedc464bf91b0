// A relay request on loopback, start to answer: a small transcript round trip, the same
// over HTTPS with the authorities read from a file as the system's store is, and a voice
// answer at the Talk client's 8 MiB ceiling, declared and chunked, with the most heap the
// main thread held for it beyond the body's 8 MiB.
#include "HeapPeak.h"
#include "HttpTransfer.h"
#include "LoopbackRelay.h"
#include "RelayRequest.h"
#include "Task.h"
#include "TestApplication.h"
#include "TestHttpsServer.h"
#include "TestScheduler.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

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

// The system's store (Debian's bundle, which the program reads through libcurl) with the
// test server's authority added: each request trusts the server as it would trust the
// relay. The program's first HTTPS request runs before the measure: the figures are
// those of the requests after it, with the most heap one of them held.
void BM_RelayHttpsRoundTrip(benchmark::State& state)
{
    ensureTestApplication();
    TestScheduler clock;
    TestHttpsServer server;
    server.reply("/amvi/api/v1/health", {.body = "ok"});
    QTemporaryDir folder;
    const QString bundle = folder.filePath(QStringLiteral("authorities.pem"));
    QFile system(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
    QFile file(bundle);
    if (!system.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly)
        || file.write(system.readAll() + server.trusting()) < 0)
        return state.SkipWithError("no system store to copy");
    file.close();
    HttpTransfer::Request request;
    request.url = server.url(QStringLiteral("/amvi/api/v1/health"));
    request.headers = {{"X-Nalo-Install", "0f8fad5b-d9cb-469f-a165-70867728950e"}};
    request.trustedCertificatesFile = bundle;
    HttpTransfer::Limits limits;
    limits.total = std::chrono::seconds(60);
    limits.maxBodyBytes = 1 << 20;
    const auto once = [&] {
        const Task<HttpTransfer::Response> task = startTask(clock, HttpTransfer::send(clock, request, limits));
        clock.pumpUntil([&] { return task.isFinished(); }, std::chrono::seconds(30));
        return task.result().value_or(HttpTransfer::Response{}).status == 200;
    };
    if (!once()) return state.SkipWithError("no answer");
    std::size_t mostHeld = 0;
    for (auto _ : state) {
        HeapPeak::start();
        const bool answered = once();
        mostHeld = std::max(mostHeld, HeapPeak::stop());
        if (!answered) state.SkipWithError("no answer");
    }
    state.counters["heap_KiB"] = double(mostHeld) / 1024;
}
BENCHMARK(BM_RelayHttpsRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
