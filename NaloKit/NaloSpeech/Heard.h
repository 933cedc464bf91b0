#pragma once
#include "HeardTake.h"

#include <QtGlobal>

// What became of one spoken answer sent for recognition. Every failure of a
// recognizer is one of these cases; nothing is thrown.
struct Heard {
    enum class Kind {
        text,         // something was heard: `take`
        resting,      // the relay refuses checks for `retryAfter` seconds (at least 1)
        noSpeech,     // the take held no speech, or nothing usable was heard
        unavailable,  // the check failed for any other reason
        offline,      // no usable network connection
    };

    Kind kind = Kind::unavailable;
    HeardTake take;         // only for text
    qint64 retryAfter = 0;  // only for resting

    static Heard text(HeardTake take) { return {Kind::text, std::move(take), 0}; }
    static Heard resting(qint64 retryAfter) { return {Kind::resting, {}, retryAfter}; }
    static Heard noSpeech() { return {Kind::noSpeech, {}, 0}; }
    static Heard unavailable() { return {Kind::unavailable, {}, 0}; }
    static Heard offline() { return {Kind::offline, {}, 0}; }

    // Same case and equal payload; fields of other cases don't take part.
    friend bool operator==(const Heard& a, const Heard& b)
    {
        if (a.kind != b.kind) return false;
        if (a.kind == Kind::text) return a.take == b.take;
        if (a.kind == Kind::resting) return a.retryAfter == b.retryAfter;
        return true;
    }
};
