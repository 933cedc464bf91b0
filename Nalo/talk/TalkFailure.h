#pragma once
#include <QtGlobal>

// Why a turn or a help request gave no line.
struct TalkFailure {
    enum class Kind {
        resting,      // the relay's rate limit: try again after `retryAfter` seconds (at least 1)
        bug,          // the relay refused the request (`status` 400, 404 or 413)
        offline,      // no usable network
        off,          // Talk is switched off on the relay
        unavailable,  // any other trouble
        noLine,       // the relay can't make a line from the input
    };

    Kind kind = Kind::unavailable;
    qint64 retryAfter = 0;  // only for resting
    qint64 status = 0;      // only for bug

    static TalkFailure resting(qint64 retryAfter) { return {Kind::resting, retryAfter, 0}; }
    static TalkFailure bug(qint64 status) { return {Kind::bug, 0, status}; }
    static TalkFailure offline() { return {Kind::offline, 0, 0}; }
    static TalkFailure off() { return {Kind::off, 0, 0}; }
    static TalkFailure unavailable() { return {Kind::unavailable, 0, 0}; }
    static TalkFailure noLine() { return {Kind::noLine, 0, 0}; }

    // Same case and equal payload; fields of other cases don't take part.
    friend bool operator==(const TalkFailure& a, const TalkFailure& b)
    {
        if (a.kind != b.kind) return false;
        if (a.kind == Kind::resting) return a.retryAfter == b.retryAfter;
        if (a.kind == Kind::bug) return a.status == b.status;
        return true;
    }
};
