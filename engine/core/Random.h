// The run's seeded random numbers (xoshiro128**), the same sequence on every platform for a seed.
#pragma once
#include <cstdint>

namespace pw::engine::core {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint32_t NextUInt();
    static float Value();                       // [0, 1)
    static float Range(float min, float max);   // [min, max)
    static int Range(int min, int maxExclusive); // [min, max)
    static bool Chance(float probability) { return Value() < probability; }

private:
    static inline uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
};

}  // namespace pw::engine::core
