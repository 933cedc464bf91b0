#pragma once
#include "AudioOutput.h"

#include <QPointer>

#include <vector>

// An output device that reports what the test tells it to, and the opener that makes one
// for every clip (none while `hasDevice` is false).
class ScriptedAudioOutput final : public AudioOutput {
public:
    void stop() override { stopped = true; }
    double playedSeconds() const override { return played; }

    void handOver() { emit handedOver(); }
    void fail() { emit failed(); }

    double played = 0;
    bool stopped = false;
};

struct ScriptedAudioDevice {
    AudioOutput::Opener opener()
    {
        return [this](const PcmClip&) -> std::unique_ptr<AudioOutput> {
            if (!hasDevice) return nullptr;
            auto output = std::make_unique<ScriptedAudioOutput>();
            outputs.emplace_back(output.get());
            return output;
        };
    }
    // The latest clip's output, while the sink still holds it.
    ScriptedAudioOutput* last() const { return outputs.empty() ? nullptr : outputs.back().data(); }

    bool hasDevice = true;
    std::vector<QPointer<ScriptedAudioOutput>> outputs;
};
