#pragma once
#include <cstdint>

namespace engine {

// One seeded generator for the process, so that a headless run with a given
// seed is reproducible. The distributions are our own (not the standard
// library's), so a seed gives the same numbers on every standard library.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    // Uniform integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform float in [0, 1].
    static float Value();
    static uint64_t Next();
};

}  // namespace engine
