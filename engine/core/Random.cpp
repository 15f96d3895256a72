/*
 * Draws its random numbers from one 128-bit state shared by the process. Seed fills it through
 * SplitMix and the distributions draw through Next, so the order of draws matters as much as the
 * seed.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t seedValue = 1;
uint64_t state[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    seedValue = seed;
    uint64_t x = seed;
    state[0] = SplitMix(x);
    state[1] = SplitMix(x);
}

uint64_t Random::CurrentSeed() { return seedValue; }

// xorshift128+
uint64_t Random::Next() {
    uint64_t s1 = state[0];
    const uint64_t s0 = state[1];
    state[0] = s0;
    s1 ^= s1 << 23;
    state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state[1] + s0;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widening to 64 bits keeps the difference from overflowing; for Range(-3, 4) the span is 7
    // and results run from -3 to 3.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(Next() % span));
}

// The top 53 bits divided by 2^53 - 1, so both 0 and 1 can come out.
float Random::Value() { return float(double(Next() >> 11) * (1.0 / 9007199254740991.0)); }

float Random::Range(float min, float max) {
    if (max <= min) return min;
    float v = min + (max - min) * Value();
    return v > max ? max : v;
}

}  // namespace engine
