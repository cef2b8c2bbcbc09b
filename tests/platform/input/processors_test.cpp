// Processors: the transforms themselves, their text form, and where actions apply them.
#include "platform/input/processors.hpp"

#include "input_fixture.hpp"

namespace input_test {
namespace {

// Each row parses its text and applies the resulting list from left to right, then compares the
// kind and both components. Comparing the kind catches a transform that gives the right numbers
// but turns an axis into a vector.
TEST(Processors, TransformValuesInOrder) {
    struct Case {
        const char* text;
        InputValue in;
        InputValue out;
    };
    // Rows worth tracing: in the chained one, (10, 20) becomes (10, -20) after the invert and (1,
    // -2) after the scale. For the axis deadzone with min 0.2 and max 0.6, -0.4 gives (0.4 - 0.2)
    // / (0.6 - 0.2) = 0.5 with its sign kept. A zero vector has no direction, so normalising must
    // leave it at zero and not divide by its length.
    const Case cases[] = {
        {"invert", InputValue::axis(0.5f), InputValue::axis(-0.5f)},
        {"invertVector2", InputValue::vector2({1, 2}), InputValue::vector2({-1, -2})},
        {"InvertVector2(invertX=false)", InputValue::vector2({1, 2}), InputValue::vector2({1, -2})},
        {"scale(factor=3)", InputValue::axis(0.5f), InputValue::axis(1.5f)},
        {"scaleVector2(x=0.5,y=2)", InputValue::vector2({4, 4}), InputValue::vector2({2, 8})},
        {"invertVector2(invertX=false),scaleVector2(x=0.1,y=0.1)", InputValue::vector2({10, 20}),
         InputValue::vector2({1, -2})},
        {"normalizeVector2", InputValue::vector2({3, 4}), InputValue::vector2({0.6f, 0.8f})},
        {"normalizeVector2", InputValue::vector2({0, 0}), InputValue::vector2({0, 0})},
        {"clamp(min=-1,max=0.5)", InputValue::axis(0.9f), InputValue::axis(0.5f)},
        {"axisDeadzone", InputValue::axis(-0.1f), InputValue::axis(0)},
        {"axisDeadzone(min=0.2,max=0.6)", InputValue::axis(-0.4f), InputValue::axis(-0.5f)},
        {"stickDeadzone", InputValue::vector2({0.1f, 0}), InputValue::vector2({0, 0})},
        {"scaleVector2(x=2)", InputValue::axis(0.25f), InputValue::axis(0.25f)},  // vector-only: axes pass
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        InputValue v = apply_processors(parse_processors(c.text, &problems), c.in);
        // A mistyped row would lose its processor and pass the input through, so this check tells
        // a parse problem from wrong arithmetic.
        EXPECT_TRUE(problems.empty()) << c.text;
        EXPECT_EQ(v.kind, c.out.kind) << c.text;
        EXPECT_NEAR(v.data.x, c.out.data.x, 1e-6f) << c.text;
        EXPECT_NEAR(v.data.y, c.out.data.y, 1e-6f) << c.text;
    }
}

// Of the four entries only "invert" survives, and the three problems come in text order. A bad
// entry does not end the parse: "invert" stands between two of them and is still found.
TEST(Processors, UnknownOrMalformedEntriesAreReportedAndSkipped) {
    std::vector<std::string> problems;
    auto list = parse_processors("wobble(rate=2),scale(factor=two),invert,scale(factor)", &problems);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "invert");
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("unknown processor 'wobble(rate=2)'"), std::string::npos);
    EXPECT_NE(problems[1].find("malformed"), std::string::npos);

    // The sequence number is taken just before the parse, so only entries logged by this call are
    // counted.
    auto before = log::last_sequence();
    parse_input_actions(R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Value", "processors": "wobble"}],
        "bindings": [{"path": "<Keyboard>/x", "action": "A", "interactions": "Hold"}]}]})", "odd.inputactions");
    int warnings = 0;
    for (const auto& e : log::since(before)) warnings += e.level == log::Level::warning;
    EXPECT_EQ(warnings, 2) << "one for the processor, one for the interaction";
}

// The binding's processors and the action's both apply: (8, 6) is halved to (4, 3), then the
// action flips y to give (4, -3). For the composite, "w" alone makes (0, 1), which its own scale
// turns into (0, 0.5).
TEST_F(InputTest, ActionsApplyBindingCompositeAndActionProcessors) {
    auto set = InputActionSet::from_json(R"doc({"maps": [{"name": "M",
        "actions": [{"name": "Look", "type": "Value", "expectedControlType": "Vector2", "processors": "invertVector2(invertX=false)"},
                    {"name": "Walk", "type": "Value", "expectedControlType": "Vector2"}],
        "bindings": [
          {"path": "<Mouse>/delta", "action": "Look", "processors": "scaleVector2(x=0.5,y=0.5)"},
          {"name": "Keys", "path": "2DVector", "action": "Walk", "isComposite": true, "processors": "scaleVector2(x=0.5,y=0.5)"},
          {"name": "up", "path": "<Keyboard>/w", "action": "Walk", "isPartOfComposite": true},
          {"name": "right", "path": "<Keyboard>/d", "action": "Walk", "isPartOfComposite": true}
        ]}]})doc");
    set->enable();
    input.mouse_moved_by({8, 6});
    input.key_down("w");
    frame();
    EXPECT_EQ(set->find_action("Look")->read_value<Vec2>(), (Vec2{4, -3}));
    EXPECT_EQ(set->find_action("Walk")->read_value<Vec2>(), (Vec2{0, 0.5f}));
    // No mouse movement is fed in before this second frame, so the delta falls back to zero and
    // the action leaves its active phase.
    frame();
    EXPECT_EQ(set->find_action("Look")->phase(), InputActionPhase::waiting) << "movement lasts one frame";
}

}  // namespace
}  // namespace input_test
