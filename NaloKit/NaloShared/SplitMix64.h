#pragma once
#include <cstdint>

// The small, fully specified generator behind every order the learner must see the
// same way each time (a question's choices, Review's distractors). Bit-exact by design:
// changing it reshuffles what learners have already seen.
struct SplitMix64 {
    std::uint64_t state = 0;

    constexpr std::uint64_t next()
    {
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};
