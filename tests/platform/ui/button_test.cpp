/*
 * Clicks a button whose bindings were set through reflection, and checks which listener methods
 * ran, in which order and with which argument. A test builds call records, hands them to bind(),
 * clicks, and reads the list of calls kept by a probe on a separate listener object. Faulty
 * records are also checked through the log, from a mark taken just before the click. Records link
 * to the listener that SetUp creates, so call() and bind() are of use only after it has run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/button.hpp"
#include "ui_fixture.hpp"

using namespace platform;
using namespace platform::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

struct Buttons : ui_test::UiScene {
    GameObject* listener = nullptr;
    ui_test::Probe* probe = nullptr;
    Button* button = nullptr;

    void SetUp() override {
        UiScene::SetUp();
        listener = &engine.create_object("Listener");
        probe = &listener->add_component<ui_test::Probe>();
        button = &image("Button", {0, 0}, {200, 80}).add_component<Button>();
    }
    // Binds the way scene data does: through the reflected field, with a record per call.
    void bind(Value::Array calls) { button->type()->find_field("on_click")->set(button, Value(std::move(calls))); }
    // The kind says which value field counts, and the test adds the value itself: "Int" goes with
    // int_value, as in call("TakeInt", "Int") followed by with_int["int_value"] = 3. With the
    // default "None" the method gets no argument.
    Value::Record call(const char* method, const char* kind = "None") {
        return {{"target", Link{listener}}, {"component", "UiProbe"}, {"method", method}, {"argument", kind}};
    }
    // Only errors logged after the mark are collected, so the mark has to be taken before the
    // action under test.
    std::string errors_since(std::uint64_t mark) {
        std::string out;
        for (const auto& e : log::since(mark))
            if (e.level == log::Level::error) out += e.text + "\n";
        return out;
    }
};

TEST_F(Buttons, ABindingWithAnIntArgumentCallsTheMethodWithIt) {
    auto with_int = call("TakeInt", "Int");
    with_int["int_value"] = 3;
    bind({with_int});
    button->click();
    EXPECT_THAT(probe->calls, ElementsAre("int 3"));
}

TEST_F(Buttons, EveryArgumentKindReachesItsMethod) {
    GameObject& label = engine.create_object("PriceLabel");
    label.add_component<Text>().text = "250";
    auto plain = call("Ping");
    auto with_float = call("TakeFloat", "Float");
    with_float["float_value"] = 2.5;
    auto with_text = call("TakeText", "Text");
    with_text["text_value"] = "hello";
    auto with_bool = call("TakeBool", "Bool");
    with_bool["bool_value"] = true;
    auto with_object = call("TakeLabel", "Object");
    with_object["object_value"] = Link{&label};
    // ElementsAre below compares in sequence, so this order is part of what is tested.
    bind({plain, with_float, with_text, with_bool, with_object});

    button->click();
    EXPECT_THAT(probe->calls, ElementsAre("Ping", "float 2.5", "text hello", "bool true", "label 250"));
}

TEST_F(Buttons, OnlyAnInteractableButtonOnAnActiveObjectClicks) {
    bind({call("Ping")});
    button->interactable = false;
    EXPECT_FALSE(button->can_click());
    button->click();
    // Interactable again before the object goes inactive, so that the second refusal has a single
    // cause.
    button->interactable = true;
    button->game_object().set_active(false);
    EXPECT_FALSE(button->can_click());
    button->click();
    EXPECT_THAT(probe->calls, IsEmpty());
    button->game_object().set_active(true);
    EXPECT_TRUE(button->can_click());
}

TEST_F(Buttons, FaultyBindingsAreLoggedAndTheRestStillRun) {
    auto missing_object = call("Ping");
    missing_object["target"] = Value{};
    auto missing_component = call("Ping");
    missing_component["component"] = "NoSuchComponent";
    auto missing_method = call("NoSuchMethod");
    auto missing_argument = call("TakeInt");  // needs an int, has none
    // The good Ping stands last: its record shows that the five failing calls before it did not
    // end the click.
    bind({missing_object, missing_component, missing_method, missing_argument, call("Boom"), call("Ping")});

    const auto mark = log::last_sequence();
    button->click();
    EXPECT_THAT(probe->calls, ElementsAre("Ping"));
    const std::string errors = errors_since(mark);
    EXPECT_THAT(errors, HasSubstr("missing object"));
    EXPECT_THAT(errors, HasSubstr("NoSuchComponent"));
    EXPECT_THAT(errors, HasSubstr("NoSuchMethod"));
    EXPECT_THAT(errors, HasSubstr("TakeInt"));
    EXPECT_THAT(errors, HasSubstr("boom"));
}

TEST_F(Buttons, ABindingCanSwitchAnObjectOnOrOff) {
    GameObject& panel = engine.create_object("Panel");
    Value::Record close{{"target", Link{&panel}}, {"component", "GameObject"}, {"method", "SetActive"},
                        {"argument", "Bool"}, {"bool_value", false}};
    bind({close});
    button->click();
    EXPECT_FALSE(panel.active_self());
}

TEST_F(Buttons, DeactivatingTheButtonInAHandlerDoesNotCutTheClickShort) {
    auto destroy_self = call("SetActive", "Bool");
    destroy_self["target"] = Link{&button->game_object()};
    destroy_self["component"] = "GameObject";
    destroy_self["bool_value"] = false;
    // Switching the object off comes first, so Ping is recorded only if the list goes on after the
    // button has become unclickable.
    bind({destroy_self, call("Ping")});
    button->click();
    EXPECT_THAT(probe->calls, ElementsAre("Ping"));
}

}  // namespace
