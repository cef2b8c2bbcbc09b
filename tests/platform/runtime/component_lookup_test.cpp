// Finding components by type: by base class, by an interface beside Component, across many
// component types asked about in turn, and scene-wide searches that skip inactive objects.
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/engine.hpp"

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Not derived from Component, so a search by it must get from a component to a separate base of
// the same object.
struct Hittable {
    virtual ~Hittable() = default;
};
struct Enemy : Component {};
struct Brute : Enemy, Hittable {};
struct Crate : Component, Hittable {};
struct Lamp : Component {};
// Each N makes a distinct component type, a cheap way to get many of them.
template <int N> struct Numbered : Component {};

// The comma fold adds them from left to right, so Numbered<N> ends up at index N of the object's
// component list.
template <int... N> void add_numbered(GameObject& o, std::integer_sequence<int, N...>) {
    (o.add_component<Numbered<N>>(), ...);
}

TEST(ComponentLookup, AnswersStayRightForEveryTypeAskedInAnyOrder) {
    Engine engine;
    GameObject& o = engine.create_object("o");
    add_numbered(o, std::make_integer_sequence<int, 40>{});  // more types than any small cache holds
    Brute& brute = o.add_component<Brute>();
    Crate& crate = o.add_component<Crate>();
    // Later rounds repeat each question after other types have been asked about, so an answer
    // remembered for the wrong type would show.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o.get_component<Enemy>(), &brute);
        EXPECT_EQ(o.get_component<Brute>(), &brute);
        EXPECT_EQ(o.get_component<Hittable>(), static_cast<Hittable*>(&brute));
        EXPECT_EQ(o.get_component<Crate>(), &crate);
        EXPECT_EQ(o.get_component<Lamp>(), nullptr);
        EXPECT_EQ(o.get_component<Numbered<39>>(), o.components()[39].get());
        EXPECT_EQ(o.get_components<Hittable>().size(), 2u);
        // The 40 numbered ones plus the Brute and the Crate.
        EXPECT_EQ(o.get_components<Component>().size(), 42u);
    }
}

TEST(ComponentLookup, SceneSearchesGoDepthFirstOverActiveObjectsOnly) {
    Engine engine;
    GameObject& a = engine.create_object("a");
    GameObject& hidden = engine.create_object("hidden", &a);
    engine.create_object("deep", &hidden).set_tag("Player");
    // "deep" stays active itself but lies under an inactive parent, which is enough to keep it out
    // of the searches.
    hidden.set_active(false);
    GameObject& a2 = engine.create_object("a2", &a);
    a2.set_tag("Player");
    a2.add_component<Brute>();
    GameObject& b = engine.create_object("b");
    b.set_tag("Player");
    b.add_component<Brute>();
    hidden.add_component<Brute>();

    // "deep" would come first in depth-first order but is skipped; a2 then precedes b because all
    // of a's subtree is visited before the next root.
    EXPECT_EQ(engine.find_with_tag("Player"), &a2);
    EXPECT_THAT(engine.find_objects_with_tag("Player"), ElementsAre(&a2, &b));
    // No object carries this tag: a component type named Enemy does not count as one.
    EXPECT_THAT(engine.find_objects_with_tag("Enemy"), IsEmpty());
    EXPECT_EQ(engine.find_with_tag("Enemy"), nullptr);
    EXPECT_EQ(engine.find_objects_of_type<Enemy>().size(), 2u);
    // Passing true takes in inactive objects too, which adds the hidden one's Brute to those of a2
    // and b.
    EXPECT_EQ(engine.find_objects_of_type<Hittable>(true).size(), 3u);
    EXPECT_EQ(engine.find_object_of_type<Enemy>(), a2.get_component<Enemy>());
}

}  // namespace
