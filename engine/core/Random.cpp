/*
 * Produces repeatable random numbers from one static state that all callers share, so each draw
 * shifts what later callers get.
 */
#include "engine/core/Random.h"

namespace pw::engine::core {

namespace {
// k must lie between 1 and 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix advances seed through its reference, so the two calls give different halves of the
    // state.
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextUInt() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
// 16777216, just below 1.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / 16777216.0f; }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
    // An empty or reversed range returns min without using up a draw.
    if (maxExclusive <= min) return min;
    uint32_t span = static_cast<uint32_t>(maxExclusive - min);
    // For Range(5, 8) the span is 3, so a draw of 10 gives 5 + 1 = 6.
    return min + static_cast<int>(NextUInt() % span);
}

}  // namespace pw::engine::core
