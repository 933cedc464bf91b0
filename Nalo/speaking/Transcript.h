#pragma once
#include "Date.h"
#include "HeardTake.h"

// What a transcribe-only session hands on for one take: the heard text, or why there
// is none.
struct Transcript {
    enum class Kind { text, resting, noSpeech, offline, unavailable };

    Kind kind = Kind::unavailable;
    HeardTake take;  // text only
    Date until;      // resting only

    static Transcript text(HeardTake take) { return {Kind::text, std::move(take), {}}; }
    static Transcript resting(Date until) { return {Kind::resting, {}, until}; }
    static Transcript noSpeech() { return {Kind::noSpeech, {}, {}}; }
    static Transcript offline() { return {Kind::offline, {}, {}}; }
    static Transcript unavailable() { return {Kind::unavailable, {}, {}}; }

    friend bool operator==(const Transcript& a, const Transcript& b)
    {
        if (a.kind != b.kind) return false;
        if (a.kind == Kind::text) return a.take == b.take;
        if (a.kind == Kind::resting) return a.until == b.until;
        return true;
    }
};
