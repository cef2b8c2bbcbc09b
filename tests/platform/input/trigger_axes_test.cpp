// A pad's analogue triggers as buttons of named axes: held from half way down, whichever way the
// scene data writes the trigger's name.
#include "input_fixture.hpp"

namespace input_test {
namespace {

using TriggerAxisTest = InputTest;

TEST_F(TriggerAxisTest, ATriggerHoldsAKeyAxisFromHalfWayDown) {
    for (const char* written : {"gamepad lefttrigger", "gamepad leftTrigger"}) {
        input.axes().remove("Sight");
        AxisEntry sight;
        sight.name = "Sight";
        sight.positive = written;
        sight.gravity = sight.sensitivity = 1000;
        input.axes().define(sight);
        const struct {
            float pull, expected;
        } cases[] = {{0.2f, 0}, {0.49f, 0}, {0.5f, 1}, {1, 1}, {0, 0}};
        for (const auto& c : cases) {
            input.gamepad_trigger(0, "leftTrigger", c.pull);
            frame();
            EXPECT_FLOAT_EQ(input.get_axis("Sight"), c.expected) << written << " pulled " << c.pull;
        }
        input.gamepad_trigger(0, "rightTrigger", 1);
        frame();
        EXPECT_FLOAT_EQ(input.get_axis("Sight"), 0) << "the other trigger is another button";
        input.gamepad_trigger(0, "rightTrigger", 0);
        frame();
    }
}

}  // namespace
}  // namespace input_test
