/*
 * Checks how object paths are read and what they find. The first tests feed text straight to the
 * parser, one segment at a time and then whole paths; the others run the same syntax through the
 * engine's lookups and a transform's find on a small hierarchy. An index counts siblings of the
 * same name in order, inactive ones included, and a path that cannot be read finds nothing instead
 * of falling back to another object.
 */
#include <gtest/gtest.h>

#include "platform/runtime/engine.hpp"
#include "platform/runtime/object_path.hpp"

using namespace platform;

namespace {

TEST(ObjectPath, SegmentsReadANameAndAnOptionalSiblingIndex) {
    struct Case {
        std::string_view text;
        bool valid;
        std::string_view name;
        std::size_t index;
    };
    // A name alone means index 0. The largest index accepted is max_path_index, and one more is
    // refused, as are signs, blanks, an empty index, anything after the bracket and an index
    // without a name.
    const Case cases[] = {
        {"Slot", true, "Slot", 0},
        {"Slot[0]", true, "Slot", 0},
        {"Slot[12]", true, "Slot", 12},
        {"Enemy(Clone)[3]", true, "Enemy(Clone)", 3},
        {"Slot[1000000]", true, "Slot", max_path_index},
        {"Slot[1000001]", false, "", 0},
        {"Name[-2147483648]", false, "", 0},
        {"Name[2147483648]", false, "", 0},
        {"Name[99999999999999999999999]", false, "", 0},
        {"Name[-1]", false, "", 0},
        {"Name[+1]", false, "", 0},
        {"Name[ 1]", false, "", 0},
        {"Name[x]", false, "", 0},
        {"Name[]", false, "", 0},
        {"Name[1", false, "", 0},
        {"Name[1]x", false, "", 0},
        {"Name[1][2]", false, "", 0},
        {"Name]", false, "", 0},
        {"[1]", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        auto segment = parse_path_segment(c.text);
        ASSERT_EQ(segment.has_value(), c.valid) << c.text;
        // A refused text has no name or index to compare.
        if (!segment) continue;
        EXPECT_EQ(segment->name, c.name) << c.text;
        EXPECT_EQ(segment->index, c.index) << c.text;
    }
}

TEST(ObjectPath, PathsSkipEmptyStepsAndDotsAndFailOnAnyBadSegment) {
    // Splitting at the slashes gives empty steps and a "." besides the three names, and only the
    // names are kept.
    auto path = parse_object_path("/Canvas//./Slot[2]/Icon");
    ASSERT_TRUE(path);
    ASSERT_EQ(path->size(), 3u);
    EXPECT_EQ((*path)[1].name, "Slot");
    EXPECT_EQ((*path)[1].index, 2u);
    EXPECT_FALSE(parse_object_path("Canvas/Slot[-1]/Icon"));
    // An empty path is valid and has no steps, unlike a bad segment, which makes the whole path
    // fail.
    EXPECT_TRUE(parse_object_path("")->empty());
}

// Canvas ─ Slot(a) · Slot(b, inactive) · Slot(c) ─ Icon · Icon(second)
//        └ Canvas (a second root of the same name)
struct Lookups : ::testing::Test {
    // Members are built in the order they are declared, so the engine must come first and a parent
    // before its children. That order also sets the sibling indices: a is Slot[0], b is Slot[1]
    // and c is Slot[2].
    Engine engine;
    GameObject& canvas = engine.create_object("Canvas");
    GameObject& a = engine.create_object("Slot", &canvas);
    GameObject& b = engine.create_object("Slot", &canvas);
    GameObject& c = engine.create_object("Slot", &canvas);
    GameObject& icon = engine.create_object("Icon", &c);
    GameObject& second_icon = engine.create_object("Icon", &c);
    GameObject& other_canvas = engine.create_object("Canvas");
    void SetUp() override { b.set_active(false); }
};

TEST_F(Lookups, EveryStepOfAPathMayPickASibling) {
    EXPECT_EQ(engine.find("Canvas/Slot"), &a);
    EXPECT_EQ(engine.find("Canvas/Slot[0]"), &a);
    EXPECT_EQ(engine.find_any("Canvas/Slot[1]"), &b);
    EXPECT_EQ(engine.find("Canvas/Slot[2]"), &c);
    EXPECT_EQ(engine.find("Canvas[0]/Slot[2]/Icon[1]"), &second_icon);
    EXPECT_EQ(engine.find("Canvas[1]"), &other_canvas);
    EXPECT_EQ(engine.find("/Canvas[1]"), &other_canvas);
    EXPECT_EQ(canvas.transform().find("Slot[2]/Icon[1]"), &second_icon.transform());
    EXPECT_EQ(canvas.transform().find("Slot[2]/Icon"), &icon.transform());
}

TEST_F(Lookups, InactiveSiblingsCountTowardsTheIndexButFindSkipsThem) {
    // Index 1 is the inactive b. The lookup gives up there rather than moving on to c, so an index
    // keeps its meaning when objects are switched on and off.
    EXPECT_EQ(engine.find("Canvas/Slot[1]"), nullptr);
    EXPECT_EQ(engine.find_any("Canvas/Slot[1]"), &b);
    // A single name searches the whole scene depth first, with the same meaning of the index.
    EXPECT_EQ(engine.find("Slot[2]"), &c);
    EXPECT_EQ(engine.find("Slot[1]"), nullptr);
    EXPECT_EQ(engine.find_any("Slot[1]"), &b);
    EXPECT_EQ(engine.find("Icon[1]"), &second_icon);
}

TEST_F(Lookups, BadOrOutOfRangeIndicesFindNothing) {
    // Some of these read well but point past the end, such as Slot[3] with three slots; the rest
    // cannot be read at all. A caller gets nullptr either way.
    for (std::string_view path : {"Canvas/Slot[3]", "Canvas[2]", "Slot[3]", "Canvas/Slot[-1]", "Canvas/Slot[-2147483648]",
                                  "Slot[2147483648]", "Canvas/Slot[x]", "Canvas/Slot[1000001]", "Canvas/[0]"}) {
        EXPECT_EQ(engine.find_any(path), nullptr) << path;
        EXPECT_EQ(engine.find(path), nullptr) << path;
    }
    EXPECT_EQ(canvas.transform().find("Slot[-2147483648]"), nullptr);
    EXPECT_EQ(canvas.transform().find("Slot[3]"), nullptr);
}

}  // namespace
