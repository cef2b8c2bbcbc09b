// A transform's revision: physics and navigation compare it with the one they last saw to find
// objects that code moved, so it must grow whenever the world placement may have changed, for
// the object and everything below it, however the change came.
#include <gtest/gtest.h>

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

}  // namespace
