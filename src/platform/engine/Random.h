#pragma once
// The game's random numbers, seedable and replaceable by tests.

#include <cstdint>
#include <functional>

namespace engine {

class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static void InitState(std::uint32_t seed);

    // Tests force draws: the source answers Range(int, int) calls; empty restores the generator.
    using IntSource = std::function<int(int minInclusive, int maxExclusive)>;
    static void SetIntSource(IntSource source);
};

}  // namespace engine
