// Aiming a part that has moved since its placement was last read takes its position from the
// parent without refreshing itself; the turn must come out bit for bit as when the placement
// had been read first, whatever the values (zeros of either sign, huge or broken ones).
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/transform.hpp"

using namespace platform;

namespace {

struct Placement {
    Vec3 base_position, base_scale{1, 1, 1};
    Vec3 base_euler;
    Vec3 turret_position;
    Vec3 target;
};

bool same_bits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The turret's local rotation after aiming at the target, with or without its placement read
// (and so cached) just before.
Quat aimed(Engine& engine, const Placement& at, bool read_first) {
    GameObject& base = engine.create_object("Base");
    GameObject& turret = engine.create_object("Turret", &base);
    base.transform().set_position(at.base_position);
    base.transform().set_euler_angles(at.base_euler);
    base.transform().set_local_scale(at.base_scale);
    turret.transform().set_local_position(at.turret_position);
    if (read_first) (void)turret.transform().position();
    turret.transform().look_at(at.target);
    const Quat result = turret.transform().local_rotation();
    engine.destroy_immediate(base);
    return result;
}

TEST(TransformAim, AimingAStalePartTurnsItExactlyAsAfterReadingItsPlacement) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<Placement> cases = {
        {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {3, 0, 4}},        // everything at zero
        {{-0.0f, 1, 0}, {1, 1, 1}, {0, 90, 0}, {-0.0f, 0, 0}, {0, 1, -0.0f}},
        {{5, 0, 5}, {1, 1, 1}, {0, 180, 0}, {0, 1.5f, 0}, {5, 1.5f, 9}},  // a zero sum in one axis
        {{1e30f, 1, 1}, {1e10f, 1, 1}, {0, 45, 0}, {1e30f, 1, 1}, {0, 0, 0}},
        {{1, 1, 1}, {inf, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-20, 20);
    std::uniform_int_distribution<int> zero(0, 5);
    auto any = [&] {  // now and then an exact zero, of either sign
        const int z = zero(random);
        return z == 0 ? 0.0f : z == 1 ? -0.0f : value(random);
    };
    for (int i = 0; i < 500; ++i)
        cases.push_back({{any(), any(), any()},
                         {1 + std::abs(any()) / 10, 1, 1 + std::abs(any()) / 10},
                         {any() * 9, any() * 9, any() * 9},
                         {any(), any(), any()},
                         {any(), any(), any()}});
    Engine engine;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Quat stale = aimed(engine, cases[i], false);
        const Quat read = aimed(engine, cases[i], true);
        EXPECT_TRUE(same_bits(stale, read)) << "case " << i << ": " << stale.x << " " << stale.y << " " << stale.z
                                            << " " << stale.w << " against " << read.x << " " << read.y << " "
                                            << read.z << " " << read.w;
    }
}

// The aimed part and what hangs below it end up where a full refresh puts them.
TEST(TransformAim, PartsBelowAnAimedTurretFollowIt) {
    Engine engine;
    GameObject& base = engine.create_object("Base");
    GameObject& turret = engine.create_object("Turret", &base);
    GameObject& muzzle = engine.create_object("Muzzle", &turret);
    base.transform().set_position({2, 0, 2});
    turret.transform().set_local_position({0, 1, 0});
    muzzle.transform().set_local_position({0, 0, 1});
    for (const Vec3 target : {Vec3{2, 1, 10}, Vec3{10, 1, 2}, Vec3{2, 1, -10}}) {
        turret.transform().look_at(target);
        const Vec3 muzzle_at = muzzle.transform().position();
        const Vec3 toward = normalized(target - Vec3{2, 1, 2});
        EXPECT_NEAR(muzzle_at.x, 2 + toward.x, 1e-5f);
        EXPECT_NEAR(muzzle_at.y, 1, 1e-5f);
        EXPECT_NEAR(muzzle_at.z, 2 + toward.z, 1e-5f);
    }
}

}  // namespace
