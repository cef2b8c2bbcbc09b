/*
 * Reacts to the player entering a trigger and takes one of two paths, chosen by the flags the
 * scene sets. A step point activates the next object, sets or clears the carrying pose and
 * switches itself off. A complete point records that it has fired and hands over to the level's UI
 * handler through GameManager. Both paths can also switch off the listed objects.
 */
#include "game/level/CollisionDetection.hpp"

#include "game/level/CarryPosition.hpp"
#include "game/level/GameManager.hpp"
#include "game/level/InGameUiHandler.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace {

platform::animation::Animator& animator_of(platform::GameObject& player) {
    auto* animator = player.get_component<platform::animation::Animator>();
    if (!animator) throw platform::NullReference("'" + player.path() + "' has no Animator for the carrying pose");
    return *animator;
}

}  // namespace

void CollisionDetection::on_trigger_enter(platform::Collider& other) {
    platform::GameObject& entering = other.game_object();
    platform::log::debug("Here {}", entering.name());
    if (!entering.compare_tag("Player")) return;
    platform::log::debug("colisiono with ReachedPoint");
    // The step flag is tested first, so a point with both flags set acts as a step point and never
    // completes the mission.
    if (IsActiveOhterObject)
        StepPoint(entering);
    else if (MissionCompletePoint && !CalledComplete)
        CompletePoint();
}

void CollisionDetection::StepPoint(platform::GameObject& player) {
    NextObj->set_active(true);
    // A step without carrying sets the pose layer's weight to 0, which ends the pose an earlier
    // step may have turned on.
    if (Carry)
        CarryWith(player);
    else
        animator_of(player).set_layer_weight(carry_layer, 0);
    // Runs after NextObj is activated, so an object that is both next and listed ends up inactive.
    if (IsDeActiveOhterObject) DeactivateListed();
    // A step point is taken once.
    game_object().set_active(false);
}

void CollisionDetection::CarryWith(platform::GameObject& player) {
    // With neither anchor flag set, the object stays where it is and no CarryPosition is needed,
    // but the sound and the pose below still apply.
    if (handparent || SholderParent) {
        auto* anchors = player.get_component<CarryPosition>();
        if (!anchors) throw platform::NullReference("'" + player.path() + "' has no CarryPosition to carry with");
        // Re-parenting keeps the world pose; zeroing the local position then puts it on the anchor.
        if (handparent) {
            CarryObj->transform().set_parent(&anchors->HandPos->transform());
            CarryObj->transform().set_local_position({0, 0, 0});
            // The hand also resets the rotation, so the object lines up with the anchor; the
            // shoulder branch leaves the rotation as it is.
            CarryObj->transform().set_local_rotation(platform::Quat{});
            CarryObj->set_active(true);
        }
        // Not an else: with both flags set this branch runs last, and the object ends up on the
        // shoulder.
        if (SholderParent) {
            CarryObj->transform().set_parent(&anchors->LeftShoulder->transform());
            CarryObj->transform().set_local_position({0, 0, 0});
            CarryObj->set_active(true);
        }
    }
    // The carried object's own audio source holds its pick-up sound.
    if (CarryObj)
        if (auto* pick_up = CarryObj->get_component<platform::audio::AudioSource>()) pick_up->play();
    // Full weight shows the carrying pose; it stays until something lowers it, such as a later
    // step point without Carry.
    animator_of(player).set_layer_weight(carry_layer, 1);
}

void CollisionDetection::CompletePoint() {
    // Set before the other work, so entering the volume again cannot start the closing step a
    // second time.
    CalledComplete = true;
    if (IsDeActiveOhterObject) DeactivateListed();
    // Relies on GameManager's `start` having run, since that is where Instance is set.
    GameManager::Instance->_ingamegui->OnCutSceneAtEnd();
}

void CollisionDetection::DeactivateListed() {
    for (auto& object : DeActive) object->set_active(false);
}

AXESTORM_REGISTER_COMPONENT(CollisionDetection) {
    type.field("IsActiveOhterObject", &CollisionDetection::IsActiveOhterObject)
        .field("IsDeActiveOhterObject", &CollisionDetection::IsDeActiveOhterObject)
        .field("Carry", &CollisionDetection::Carry)
        .field("handparent", &CollisionDetection::handparent)
        .field("SholderParent", &CollisionDetection::SholderParent)
        .field("CarryObj", &CollisionDetection::CarryObj)
        .field("MissionCompletePoint", &CollisionDetection::MissionCompletePoint)
        .field("NextObj", &CollisionDetection::NextObj)
        .field("DeActive", &CollisionDetection::DeActive)
        .field("CalledComplete", &CollisionDetection::CalledComplete);
}
