#pragma once
#include "Unicode.h"

#include <vector>

namespace Morae {

// One scalar on its way to a mora, with whether it came from text without reading.
struct TaggedScalar {
    char32_t scalar = 0;
    bool bare = false;
    friend bool operator==(const TaggedScalar&, const TaggedScalar&) = default;
};

// One candidate mora: one scalar, or a kana with the small kana joined to it.
struct Unit {
    Unicode::Scalars text;
    // A following small kana may join (a kana of the main table other than っ and ん).
    bool joinable = false;
    bool joined = false;
    bool bare = false;
    friend bool operator==(const Unit&, const Unit&) = default;
};

// Cuts tagged scalars into units: white space, punctuation and symbols are skipped,
// bare scalars stand alone, a small kana joins the unit before it when it may.
std::vector<Unit> units(const std::vector<TaggedScalar>& scalars);

}
