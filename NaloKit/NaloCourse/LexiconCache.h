#pragma once
#include "Lexicon.h"

#include <mutex>
#include <optional>

// Where a course's lexicon is built once, on first request, and then kept. Shared by
// every copy of one course value; a course whose phrases, onboarding or units change
// takes a fresh one, so a cache always belongs to one content.
struct LexiconCache {
    std::mutex lock;
    std::optional<Lexicon> built;
};
