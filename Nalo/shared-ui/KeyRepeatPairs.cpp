#include "KeyRepeatPairs.h"

#include "Tasks.h"

#include <chrono>
#include <utility>

namespace {

using namespace std::chrono_literals;

// How long a release waits for the press that would make it half of a repeat pair, and
// how far apart (in event time, milliseconds) the two may be.
constexpr auto repeatPairWait = 15ms;
constexpr quint64 repeatPairSlack = 2;

}

KeyRepeatPairs::KeyRepeatPairs() : m_state(std::make_shared<State>()) {}

KeyRepeatPairs::~KeyRepeatPairs() = default;

bool KeyRepeatPairs::holdsRelease() const
{
    return m_state->held.has_value();
}

void KeyRepeatPairs::holdRelease(Scheduler& scheduler, quint64 stamp, std::function<void(Instant)> wentUp)
{
    // A release never follows a release unpaired, but one held back still counts first.
    if (auto earlier = std::exchange(m_state->held, std::nullopt)) earlier->wentUp(earlier->arrived);
    m_state->held = Held{stamp, scheduler.now(), std::move(wentUp)};
    startTask(scheduler, releaseAfterWait(m_state, scheduler, ++m_state->releases));
}

bool KeyRepeatPairs::pairsWithPress(quint64 stamp)
{
    auto held = std::exchange(m_state->held, std::nullopt);
    if (!held) return false;
    // Unsigned: a press older than the release is far apart, never a pair.
    if (stamp - held->stamp <= repeatPairSlack) return true;
    held->wentUp(held->arrived);
    return false;
}

Async<> KeyRepeatPairs::releaseAfterWait(std::weak_ptr<State> state, Scheduler& scheduler, quint64 release)
{
    co_await scheduler.sleep(repeatPairWait);
    const auto alive = state.lock();
    if (!alive || alive->releases != release || !alive->held) co_return;
    auto held = std::exchange(alive->held, std::nullopt);
    held->wentUp(held->arrived);
}
