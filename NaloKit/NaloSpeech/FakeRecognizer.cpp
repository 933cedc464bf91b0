/*
 * Gives scripted recognizer answers as coroutines. Both transcribe overloads end in answer(), the
 * first one with no expected answers. answer() waits out the delay and then returns either the
 * fixed Heard of the mode or the first expected answer. isAvailable() reports false only for a
 * fixed offline or unavailable outcome.
 */
#include "FakeRecognizer.h"

#include "Markup.h"
#include "Tasks.h"

namespace {

// The parameters are taken by value so that the coroutine frame holds its own copies across the
// suspension in sleep.
Async<Heard> answer(FakeRecognizer::Mode mode, Duration delay, Scheduler& clock, QStringList expected)
{
    // A wait cut short by cancellation still gives the scripted outcome.
    if (delay > Duration::zero()) co_await clock.sleep(delay);
    if (mode.kind == FakeRecognizer::Mode::Kind::heard) co_return mode.heard;
    // With expected mode and no expected answers, nothing is heard.
    if (expected.isEmpty()) co_return Heard::noSpeech();
    const QString& first = expected.front();
    // An answer that parses as markup is heard as that line; otherwise its raw text is heard.
    if (const auto line = Markup::parse(first)) co_return Heard::text(HeardTake::fromLine(*line));
    co_return Heard::text(HeardTake::fromText(first));
}

// Wraps a plain bool as an Async for isAvailable.
Async<bool> available(bool answer)
{
    co_return answer;
}

}

FakeRecognizer::Mode FakeRecognizer::Mode::fromText(const QString& text)
{
    if (text == u"noSpeech") return fixed(Heard::noSpeech());
    if (text == u"resting") return fixed(Heard::resting(restingSeconds));
    if (text == u"offline") return fixed(Heard::offline());
    if (text == u"unavailable") return fixed(Heard::unavailable());
    if (text == u"expected") return expected();
    // Any other text, such as "mizu", becomes a fixed answer heard as that text.
    return fixed(Heard::text(HeardTake::fromText(text)));
}

FakeRecognizer::FakeRecognizer(Mode mode, Duration delay, Scheduler& clock)
    : mode(std::move(mode)),
      delay(delay),
      m_clock(&clock)
{}

FakeRecognizer::FakeRecognizer(const QString& mode, Duration delay, Scheduler& clock)
    : FakeRecognizer(Mode::fromText(mode), delay, clock)
{}

Async<Heard> FakeRecognizer::transcribe(RecordedTake take) const
{
    return transcribe(std::move(take), {});
}

Async<Heard> FakeRecognizer::transcribe(RecordedTake, QStringList expected) const
{
    return answer(mode, delay, *m_clock, std::move(expected));
}

Async<bool> FakeRecognizer::isAvailable() const
{
    const bool down = mode.kind == Mode::Kind::heard
                      && (mode.heard.kind == Heard::Kind::offline || mode.heard.kind == Heard::Kind::unavailable);
    return available(!down);
}
