// The pool the physics world keeps its bodies in: bodies made together sit together, a freed
// slot is handed out again before any new one, and a world whose bullets come and go every
// frame does not grow it.
#define AXESTORM_PLATFORM_INTERNALS
#include "platform/physics/internal/body_pool.hpp"
#include "platform/physics/internal/world_state.hpp"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "physics_fixture.hpp"

namespace test {
namespace {

using platform::physics::detail::SlabPool;

struct alignas(16) Probe {
    static inline int alive = 0;
    explicit Probe(int v, bool fail = false) : value(v) {
        if (fail) throw std::runtime_error("refused");
        ++alive;
    }
    ~Probe() { --alive; }
    int value;
    char padding[40];
};

TEST(SlabPool, HandsOutAlignedSlotsInOrderAndReusesTheLastFreedFirst) {
    {
        SlabPool<Probe, 4> pool;
        std::vector<Probe*> made;
        for (int i = 0; i < 6; ++i) made.push_back(&pool.make(i));
        for (Probe* p : made) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(Probe), 0u);
        for (int i = 1; i < 4; ++i) EXPECT_EQ(made[i], made[i - 1] + 1) << "one chunk, one after another";
        EXPECT_EQ(made[5], made[4] + 1) << "the second chunk starts from its first slot";
        EXPECT_EQ(pool.capacity(), 8u);
        EXPECT_EQ(Probe::alive, 6);

        pool.free(*made[1]);
        pool.free(*made[4]);
        EXPECT_EQ(Probe::alive, 4) << "freeing runs the destructor";
        EXPECT_EQ(&pool.make(10), made[4]);
        Probe& again = pool.make(11);
        EXPECT_EQ(&again, made[1]);
        EXPECT_EQ(again.value, 11);
        EXPECT_EQ(&pool.make(12), made[5] + 1) << "then the unused rest of the chunk";
        EXPECT_EQ(pool.capacity(), 8u);
        EXPECT_EQ(pool.live(), 7u);
        for (Probe* p : {made[0], made[2], made[3], made[4], made[1], made[5], made[5] + 1}) pool.free(*p);
        EXPECT_EQ(pool.live(), 0u);
    }
    EXPECT_EQ(Probe::alive, 0);
}

TEST(SlabPool, AConstructorThatThrowsLeavesItsSlotFree) {
    SlabPool<Probe, 4> pool;
    Probe& first = pool.make(1);
    EXPECT_THROW(pool.make(2, true), std::runtime_error);
    EXPECT_EQ(pool.live(), 1u);
    Probe& second = pool.make(3);
    EXPECT_EQ(&second, &first + 1) << "the refused slot is the next one handed out";
    Probe& third = pool.make(4);
    EXPECT_EQ(&third, &first + 2) << "and the free list behind it is intact";
    for (Probe* p : {&first, &second, &third}) pool.free(*p);
    EXPECT_EQ(Probe::alive, 0);
}

struct BodyStorage : PhysicsTest {
    const auto& pool() { return world().state().body_pool; }
};

// Shots spawned and destroyed every frame, some with a trigger sensor beside their solid
// collider: the world's storage holds what is alive at once, not everything ever fired.
TEST_F(BodyStorage, ShotsThatComeAndGoKeepReusingTheSameSlots) {
    floor();
    std::vector<GameObject*> shots;
    for (int frame = 0; frame < 60; ++frame) {
        for (GameObject* s : shots) engine.destroy(*s);
        shots.clear();
        for (int k = 0; k < 20; ++k) {
            GameObject& shot = box("shot", {float(k), 3, 0}, {0.2f, 0.2f, 0.2f}, true);
            if (k % 2) shot.add_component<SphereCollider>().set_is_trigger(true);
            shots.push_back(&shot);
        }
        steps(1);
    }
    EXPECT_EQ(world().body_count(), 1u + 20 + 10);
    EXPECT_EQ(pool().live(), world().body_count());
    EXPECT_LE(pool().capacity(), 2 * 64u) << "slots of destroyed shots were not reused";
    // Those still alive are whole: they fall and land on the floor.
    steps(100);
    for (GameObject* s : shots) EXPECT_NEAR(s->transform().position().y, 0.1f, 0.05f) << s->name();
}

}  // namespace
}  // namespace test
