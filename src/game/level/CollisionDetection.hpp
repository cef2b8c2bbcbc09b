// A mission trigger volume. The player entering it either takes the next step of the mission
// (activates the next point, can hand over an object to carry, then removes itself) or, as a
// mission-complete point, starts the level's closing step once.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class CollisionDetection : public platform::Component {
public:
    bool IsActiveOhterObject = false;    // a step point
    bool IsDeActiveOhterObject = false;  // entering also switches off every object of DeActive
    bool Carry = false;                  // the step point hands CarryObj to the player
    bool handparent = false;             // carried in the hand
    bool SholderParent = false;          // carried on the left shoulder
    platform::Ref<platform::GameObject> CarryObj;
    bool MissionCompletePoint = false;  // only looked at when this is no step point
    platform::Ref<platform::GameObject> NextObj;
    std::vector<platform::Ref<platform::GameObject>> DeActive;
    bool CalledComplete = false;  // this complete point has fired; it never fires again

    // The animation layer of the carrying pose on the player's animation controller.
    static constexpr int carry_layer = 1;

    void on_trigger_enter(platform::Collider& other) override;

private:
    void StepPoint(platform::GameObject& player);
    void CompletePoint();
    void CarryWith(platform::GameObject& player);
    void DeactivateListed();
};
