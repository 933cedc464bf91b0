#pragma once
#include "Recognizer.h"
#include "Scheduler.h"

#include <QString>

// A recognizer with a scripted outcome, for tests and demonstrations: no network.
class FakeRecognizer final : public Recognizer {
public:
    // The seconds of the fake's rate-limit outcome (six hours).
    static constexpr qint64 restingSeconds = 21600;

    struct Mode {
        enum class Kind {
            heard,     // always `heard`
            expected,  // hears the first accepted answer
        };
        Kind kind = Kind::expected;
        Heard heard;  // only for Kind::heard

        static Mode fixed(Heard heard) { return {Kind::heard, std::move(heard)}; }
        static Mode expected() { return {Kind::expected, {}}; }
        // "noSpeech", "resting", "offline", "unavailable" and "expected", compared
        // exactly; any other text is heard as said.
        static Mode fromText(const QString& text);

        friend bool operator==(const Mode& a, const Mode& b)
        {
            return a.kind == b.kind && (a.kind == Kind::expected || a.heard == b.heard);
        }
    };

    // `clock` times the delay and must outlive every call.
    FakeRecognizer(Mode mode, Duration delay, Scheduler& clock);
    FakeRecognizer(const QString& mode, Duration delay, Scheduler& clock);

    Mode mode;
    Duration delay{0};

    Async<Heard> transcribe(RecordedTake take) const override;
    // Answers at once, without the delay.
    Async<bool> isAvailable() const override;
    Async<Heard> transcribe(RecordedTake take, QStringList expected) const override;

private:
    Scheduler* m_clock;
};
