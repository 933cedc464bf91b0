#pragma once
#include "KeyedTask.h"

#include <memory>
#include <optional>

class OnboardingFlow;
class SpeakingSession;

// Keeps the audio path ready while a hold-to-talk control of the onboarding is on screen:
// one `holdForButton` task per speaking session and microphone permission, restarted when
// either changes and cancelled when the control goes. The stage and the column share it.
class OnboardingHold {
public:
    struct Key {
        SpeakingSession* session = nullptr;
        bool granted = false;
        friend bool operator==(const Key&, const Key&) = default;
    };

    OnboardingHold() = default;
    OnboardingHold(const OnboardingHold&) = delete;
    OnboardingHold& operator=(const OnboardingHold&) = delete;
    ~OnboardingHold();

    // Holds for the flow's current session while `shown`; lets go otherwise.
    void update(OnboardingFlow* flow, bool shown);
    void leave();
    const std::optional<Key>& key() const;

private:
    std::unique_ptr<KeyedTask<Key>> m_task;
};
