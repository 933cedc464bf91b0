/*
 * Pins the SplitMix64 generator to fixed output sequences, so any change to its stepping or mixing
 * shows up as a mismatch.
 */
#include "SplitMix64.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Case {
    const char* name;
    std::uint64_t seed;
    std::array<std::uint64_t, 3> values;
};

TEST(SplitMix64, ProducesTheReferenceSequence)
{
    const Case cases[] = {
        {"zero", 0, {0xE220A8397B1DCDAFull, 0x6E789E6AA1B965F4ull, 0x06C45D188009454Full}},
        {"Vorsa!", 0x566F72736121ull, {0xF6E51D68F3D69771ull, 0x5C992F432714EE98ull, 0x93EA001D304283BEull}},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh generator, and the three values are its first three outputs from
        // that seed, in order.
        SplitMix64 generator{c.seed};
        for (std::uint64_t expected : c.values)
            EXPECT_EQ(generator.next(), expected) << c.name;
    }
}

}  // namespace
