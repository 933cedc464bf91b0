#pragma once
#include <atomic>
#include <memory>
#include <optional>

// Whether the learner will hear nothing from the speakers: the default output's mute
// switch and volume, as the sound server reports them. The answer comes from a cached
// value that a subscription on the program's connection to the server keeps current, so
// asking never waits. Any failure (no server, no default output, a value that can't be read)
// counts as sound on.
class OutputSilence {
public:
    // The process's monitor, listening on the program's connection to the sound server.
    static OutputSilence& shared();

    OutputSilence();
    ~OutputSilence();
    OutputSilence(const OutputSilence&) = delete;
    OutputSilence& operator=(const OutputSilence&) = delete;

    bool isSilent() const { return m_silent.load(std::memory_order_relaxed); }

    // Silent when the output is muted, or when its volume (0 = nothing, 1 = the usual
    // full volume) is at most 0.01; not silent when there is no default output or
    // neither value could be read.
    static bool silent(bool hasDefaultOutput, std::optional<bool> muted, std::optional<double> volume);

    // Called on the connection's thread with each new reading.
    void store(bool silent) { m_silent.store(silent, std::memory_order_relaxed); }

private:
    struct Monitor;
    std::atomic<bool> m_silent{false};
    std::unique_ptr<Monitor> m_monitor;
};

// The shared monitor's answer.
bool outputIsSilent();
