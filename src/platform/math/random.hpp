// Seeded random numbers that give the same sequence on every platform and compiler, so a seed
// replays the same fight anywhere. (Standard-library distributions differ between
// implementations, so none are used here.)
#pragma once

#include <cstdint>

#include "platform/math/vector.hpp"

namespace platform {

// xoshiro128** seeded through splitmix64.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { this->seed(seed); }

    void seed(std::uint64_t seed);

    // The raw 32-bit output.
    std::uint32_t next_u32();
    // min_inclusive … max_exclusive - 1, evenly; min_inclusive when max_exclusive <= min_inclusive.
    int range(int min_inclusive, int max_exclusive);
    // min_inclusive … max_inclusive, both reachable.
    float range(float min_inclusive, float max_inclusive);
    // 0 … 1, both reachable.
    float value();
    // Evenly spread inside (or on) the unit sphere / circle.
    Vec3 inside_unit_sphere();
    Vec2 inside_unit_circle();

private:
    std::uint32_t state_[4] = {};
};

}  // namespace platform
