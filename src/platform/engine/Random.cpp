/*
 * Draws from one shared generator, seeded from the system's random device until InitState reseeds
 * it. A scripted source, when set, answers integer draws only; float draws still come from the
 * generator.
 */
#include "platform/engine/Random.h"

#include <random>

namespace engine {
namespace {

struct State {
    std::mt19937 engine{std::random_device{}()};
    Random::IntSource source;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    if (S().source) {
        int v = S().source(minInclusive, maxExclusive);
        // A scripted draw outside the range would be a test mistake; keep the game's invariant.
        if (v < minInclusive) return minInclusive;
        if (v >= maxExclusive) return maxExclusive - 1;
        return v;
    }
    // The distribution includes both ends, hence the minus one: Range(3, 7) draws 3 to 6.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(S().engine);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    float v = d(S().engine);
    // Holds the upper bound should rounding in the distribution step past it.
    return v > maxInclusive ? maxInclusive : v;
}

float Random::value() { return Range(0.0f, 1.0f); }

void Random::InitState(std::uint32_t seed) { S().engine.seed(seed); }

void Random::SetIntSource(IntSource source) { S().source = std::move(source); }

}  // namespace engine
