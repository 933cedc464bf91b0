#pragma once
#include "SplitMix64.h"

#include <cstdint>
#include <utility>

// Review's draws from its run generator. They must stay bit-exact: a run rebuilt from
// the same seed has to offer the same meanings in the same places.
namespace ReviewRandom {

// Uniform in 0 ..< n (n ≥ 1): the high half of a 128-bit product, with the rejection
// step that removes the bias of the low values.
inline std::uint64_t below(SplitMix64& generator, std::uint64_t n)
{
    unsigned __int128 m = static_cast<unsigned __int128>(generator.next()) * n;
    auto low = static_cast<std::uint64_t>(m);
    if (low < n) {
        const std::uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            m = static_cast<unsigned __int128>(generator.next()) * n;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

// Front to back: position i swaps with a draw from i to the end; k elements take
// exactly k − 1 draws, and fewer than two take none.
template <class List>
void shuffle(List& list, SplitMix64& generator)
{
    using Index = decltype(list.size());
    const auto count = static_cast<std::uint64_t>(list.size());
    if (count < 2) return;
    for (std::uint64_t i = 0; i + 1 < count; ++i) {
        const std::uint64_t j = i + below(generator, count - i);
        if (j != i) std::swap(list[static_cast<Index>(i)], list[static_cast<Index>(j)]);
    }
}

}
