/*
 * Every result here comes from one 32-bit stream: seed() spreads a 64-bit seed over four state
 * words, next_u32() steps them, and the integers, floats and points are computed from its output.
 * The number and order of draws are part of the replayed sequence. value() takes one word, integer
 * range() may take none or several, and the inside functions draw until a point fits, so an extra
 * draw shifts all later results for that seed.
 */
#include "platform/math/random.hpp"

#include <algorithm>

namespace platform {

namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::seed(std::uint64_t seed) {
    std::uint64_t sm = seed;
    // Each call advances sm, so a and b differ and together fill 128 bits of state.
    const std::uint64_t a = splitmix64(sm);
    const std::uint64_t b = splitmix64(sm);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    // The generator sticks at an all-zero state.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

std::uint32_t Random::next_u32() {
    const std::uint32_t result = rotl(state_[1] * 5u, 7) * 9u;
    // Saved before state_[1] changes below; the xor steps depend on this exact order.
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

int Random::range(int min_inclusive, int max_exclusive) {
    if (max_exclusive <= min_inclusive) return min_inclusive;
    // Widened to 64 bits because INT_MAX - INT_MIN overflows int but fits in uint32_t.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max_exclusive) - min_inclusive);
    // Multiply-and-shift with rejection of the few low values that would bias the result.
    std::uint64_t m = static_cast<std::uint64_t>(next_u32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn. It is below
        // span, so the outer test skips the division without missing a case.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(next_u32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min_inclusive) + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(next_u32() >> 8) / 16777215.0f;
}

float Random::range(float min_inclusive, float max_inclusive) {
    const float t = value();
    // Weighted form so t == 1 gives max exactly (min + (max - min) * 1 can round off it).
    const float v = min_inclusive * (1.0f - t) + max_inclusive * t;
    // The bounds may come in either order, but std::clamp needs low <= high.
    return std::clamp(v, std::min(min_inclusive, max_inclusive), std::max(min_inclusive, max_inclusive));
}

Vec3 Random::inside_unit_sphere() {
    for (;;) {
        // Braces evaluate left to right, fixing which draw becomes x, y and z.
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (length_squared(p) <= 1.0f) return p;
    }
}

Vec2 Random::inside_unit_circle() {
    for (;;) {
        const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (length_squared(p) <= 1.0f) return p;
    }
}

}  // namespace platform
