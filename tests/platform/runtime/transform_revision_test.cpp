// A transform's revision: physics and navigation compare it with the one they last saw to find
// objects that code moved, so it must grow whenever the world placement may have changed, for
// the object and everything below it, however the change came.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/transform.hpp"

using namespace platform;

namespace {

struct TransformRevision : ::testing::Test {
    Engine engine;
    GameObject& gun = engine.create_object("Gun");
    GameObject& barrel = engine.create_object("Barrel", &gun);
    GameObject& muzzle = engine.create_object("Muzzle", &barrel);
};

TEST_F(TransformRevision, AMoveReachesEveryDescendantEvenWhenAlreadyDirty) {
    std::uint64_t seen = muzzle.transform().revision();
    for (int frame = 0; frame < 3; ++frame) {
        gun.transform().set_position({float(frame), 0, 0});  // nothing refreshed in between
        EXPECT_GT(muzzle.transform().revision(), seen) << "move " << frame;
        seen = muzzle.transform().revision();
    }
    EXPECT_FLOAT_EQ(muzzle.transform().position().x, 2) << "and the placement follows";
    const std::uint64_t gun_seen = gun.transform().revision();
    muzzle.transform().set_position({5, 0, 0});
    EXPECT_EQ(gun.transform().revision(), gun_seen) << "a child's move leaves its ancestors alone";
}

TEST_F(TransformRevision, ReparentingGrowsTheRevisionUnderAParentThatChangedLess) {
    for (int i = 0; i < 10; ++i) gun.transform().set_position({float(i), 0, 0});  // a busy parent
    GameObject& crate = engine.create_object("Crate");
    GameObject& lid = engine.create_object("Lid", &barrel);
    const std::uint64_t barrel_seen = barrel.transform().revision();
    const std::uint64_t lid_seen = lid.transform().revision();
    barrel.transform().set_parent(&crate.transform());
    EXPECT_GT(barrel.transform().revision(), barrel_seen);
    EXPECT_GT(lid.transform().revision(), lid_seen);
    const std::uint64_t rooted_seen = barrel.transform().revision();
    barrel.transform().set_parent(nullptr);
    EXPECT_GT(barrel.transform().revision(), rooted_seen) << "out to the top as well";
    EXPECT_FLOAT_EQ(lid.transform().position().x, 9) << "kept its place in the world";
}

// Setting a value to exactly what it was keeps the cached placement but still counts as a move,
// so physics re-places the body as it would for any set.
TEST_F(TransformRevision, SettingTheSameValueStillGrowsTheRevision) {
    gun.transform().set_rotation(Quat::euler({0, 30, 0}));
    barrel.transform().set_local_position({0, 1, 0});
    const Vec3 muzzle_at = muzzle.transform().position();
    struct Case {
        const char* name;
        void (*set)(Transform&);
    };
    const Case cases[] = {
        {"rotation", [](Transform& t) { t.set_rotation(t.rotation()); }},
        {"local rotation", [](Transform& t) { t.set_local_rotation(t.local_rotation()); }},
        {"position", [](Transform& t) { t.set_position(t.position()); }},
        {"local scale", [](Transform& t) { t.set_local_scale(t.local_scale()); }},
    };
    for (const Case& c : cases) {
        const std::uint64_t gun_seen = gun.transform().revision();
        const std::uint64_t muzzle_seen = muzzle.transform().revision();
        c.set(gun.transform());
        EXPECT_GT(gun.transform().revision(), gun_seen) << c.name;
        EXPECT_GT(muzzle.transform().revision(), muzzle_seen) << c.name << ", below it too";
        EXPECT_EQ(muzzle.transform().position(), muzzle_at) << c.name;
    }
    gun.transform().set_rotation(Quat::euler({0, 90, 0}));
    EXPECT_NEAR(muzzle.transform().position().x, 0, 1e-5f) << "a real change after them still moves the parts";
}

// Cached world placements against placements composed afresh from the local values, through
// random moves and reads at every level: a part read between two moves of its parent, or a
// parent read while its parts were not, must never keep a stale placement.
TEST_F(TransformRevision, CachedPlacementsFollowEveryMoveWhateverWasReadBetween) {
    GameObject& sight = engine.create_object("Sight", &barrel);
    GameObject* chain[] = {&gun, &barrel, &muzzle, &sight};
    auto fresh = [&](const GameObject& o) {
        const Transform& t = o.transform();
        const Mat4 local = Mat4::trs(t.local_position(), t.local_rotation(), t.local_scale());
        return o.parent() ? o.parent()->transform().local_to_world() * local : local;
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 3), what(0, 3), angle(0, 359);
    for (int step = 0; step < 2000; ++step) {
        GameObject& o = *chain[pick(random)];
        Transform& t = o.transform();
        switch (what(random)) {
            case 0: t.set_rotation(Quat::euler({0, float(angle(random)), 0})); break;
            case 1: t.set_local_position({float(angle(random)) / 100, 0, 1}); break;
            case 2: t.set_rotation(t.rotation()); break;  // the same value again
            default: {
                // A read refreshes the object and everything above it only.
                const Mat4 expected = [&] {
                    // Composed from the top down without reading the object's own cache.
                    Mat4 m = Mat4::identity();
                    std::vector<const GameObject*> up;
                    for (const GameObject* a = &o; a; a = a->parent()) up.push_back(a);
                    for (auto it = up.rbegin(); it != up.rend(); ++it) {
                        const Transform& at = (*it)->transform();
                        m = m * Mat4::trs(at.local_position(), at.local_rotation(), at.local_scale());
                    }
                    return m;
                }();
                const Mat4& cached = t.local_to_world();
                for (int i = 0; i < 16; ++i)
                    ASSERT_NEAR(cached.m[i], expected.m[i], 1e-4f) << o.name() << " at step " << step;
                ASSERT_EQ(cached, fresh(o)) << o.name() << " at step " << step;
            }
        }
    }
}

}  // namespace
