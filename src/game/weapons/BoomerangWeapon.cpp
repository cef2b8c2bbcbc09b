/*
 * Flies an object out and back under the control of one flag. Enabling it fixes the far point and
 * starts Boom, which holds the flag up for the outbound time; update steers by the flag and starts
 * Axe once the returning axe is near. Axe switches the character's hand and back models and
 * deactivates the object, so the next activation begins a new throw.
 */
#include "game/weapons/BoomerangWeapon.hpp"

#include "game/core/GameData.hpp"
#include "game/level/InGameUiHandler.hpp"
#include "game/player/ThirdPersonController.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/checked.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

void BoomerangWeapon::on_enable() {
    go = false;
    player = platform::at(InGameUiHandler::_Instance->Players, GameData::CharacterSelected, "Players");
    itemToRotate = &transform().child(0).game_object();
    platform::Transform& character = player->transform();
    // Taken once per throw, so the far point does not follow the character. It lies about 10.4
    // units from the character's position, 0.26 s at flight speed, and the axe waits there
    // spinning for the rest of the outbound time.
    locationInFrontOfPlayer = character.position() + platform::Vec3{0, outbound_up, 0} + character.forward() * outbound_forward;
    start_sequence(Boom());
}

platform::Sequence BoomerangWeapon::Boom() {
    go = true;
    co_await platform::wait_seconds(outbound_time);
    go = false;
}

void BoomerangWeapon::update() {
    const float dt = engine().time().delta();
    itemToRotate->transform().rotate({0, spin_rate * dt, 0}, platform::Space::self);
    platform::Vec3 character = player->transform().position();
    // The return goal is 4 units above the point the catch distance is measured from, so
    // return_height must stay below catch_distance (4.2) or an axe that has arrived would not be
    // caught.
    platform::Vec3 goal = go ? locationInFrontOfPlayer : character + platform::Vec3{0, return_height, 0};
    transform().set_position(platform::move_towards(transform().position(), goal, flight_speed * dt));
    double d = platform::distance(character, transform().position());
    platform::log::debug("   {}", float(d));
    // While LastAction is set the axe still flies back but is not caught, and stays above the
    // character.
    if (go || LastAction) return;
    if (d < catch_distance) {
        // The axe stays in reach while it sits in the hand: only the first of those frames catches.
        const bool caught_now = itemToRotate->active_self();
        itemToRotate->set_active(false);
        auto* source = get_component<platform::audio::AudioSource>();
        if (caught_now && source && CatchSound) source->play_one_shot(CatchSound);
        start_sequence(Axe());
    }
}

platform::Sequence BoomerangWeapon::Axe() {
    auto* controller = player->get_component<ThirdPersonController>();
    if (!controller) throw platform::NullReference("the character has no ThirdPersonController");
    controller->AxeonHand->set_active(true);
    co_await platform::wait_seconds(time_in_hand);
    controller->AxeonHand->set_active(false);
    controller->AxeonBack->set_active(true);
    // The parent goes inactive first, so switching the child back on shows nothing now but leaves
    // it visible for the next throw, where its active state also marks the first catching frame.
    game_object().set_active(false);
    itemToRotate->set_active(true);
}

AXESTORM_REGISTER_COMPONENT(BoomerangWeapon) {
    type.field("LastAction", &BoomerangWeapon::LastAction).field("CatchSound", &BoomerangWeapon::CatchSound);
}
