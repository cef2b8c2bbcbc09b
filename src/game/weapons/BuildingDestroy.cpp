/*
 * Applies "Punch" collisions to a target's health and plays out its fall once the health is used
 * up. A collision runs TakeHit, then Destroyed if nothing is left and the OnceCalled latch is
 * still open. Destroyed closes the latch, so further hits are not counted again; a jet sent back
 * to its route opens it again.
 */
#include "game/weapons/BuildingDestroy.hpp"

#include "game/enemies/Waypoints.hpp"
#include "game/level/InGameUiHandler.hpp"
#include "platform/physics/collision.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/scene_builder.hpp"
#include "platform/services/log.hpp"

void BuildingDestroy::on_collision_enter(const platform::Collision& collision) {
    platform::GameObject& other = collision.game_object();
    platform::log::debug("Here {}", other.name());
    if (!other.compare_tag("Punch")) return;
    platform::log::debug("colisiono with ReachedPoint");
    TakeHit();
    if (health > 0 || OnceCalled) return;
    Destroyed();
}

// Jets and tanks lose 2000 a hit, so one hit fells them at the default health of 100. A building
// loses 20 to 30, which takes four or five hits.
void BuildingDestroy::TakeHit() {
    if (Jet) {
        health -= 2000;
        return;
    }
    if (!(health > 0 || !OnceCalled)) return;
    if (tank) {
        health -= 2000;
        return;
    }
    health -= float(engine().random().range(20, 30));
    if (_anim) {
        if (_AudioSource && !_AudioSource->is_playing()) _AudioSource->play();
        _anim->set_trigger("red");
    }
}

void BuildingDestroy::Destroyed() {
    OnceCalled = true;
    if (DestroyedFx) platform::spawn(engine(), *DestroyedFx, transform().position(), platform::Quat::identity());
    // Stays ahead of the jet branch, which reads DestoryCount to choose between another round and
    // switching the route off.
    InGameUiHandler::_Instance->UpdateDestoryCount(1);
    if (Jet) {
        Waypoints* route = game_object().get_component_in_parent<Waypoints>();
        // Without a route the latch stays closed, so this jet is not counted a second time.
        if (!route) return;
        if (InGameUiHandler::_Instance->DestoryCount->value() != 0) {
            route->Setatzero();
            route->current = 0;
            // Health and latch are restored together: with either one left as it was, the next hit
            // could not be judged afresh.
            health = 100;
            OnceCalled = false;
        } else {
            route->game_object().set_active(false);
        }
    } else if (tank) {
        platform::Vec3 where = transform().position();
        game_object().set_active(false);
        if (_TankDestory) platform::spawn(engine(), *_TankDestory, where, platform::Quat::identity());
    } else {
        if (_anim) _anim->set_trigger("move");
        set_enabled(false);
    }
}

AXESTORM_REGISTER_COMPONENT(BuildingDestroy) {
    type.field("health", &BuildingDestroy::health)
        .field("Jet", &BuildingDestroy::Jet)
        .field("tank", &BuildingDestroy::tank)
        .field("_anim", &BuildingDestroy::_anim)
        .field("_TankDestory", &BuildingDestroy::_TankDestory)
        .field("_AudioSource", &BuildingDestroy::_AudioSource)
        .field("DestroyedFx", &BuildingDestroy::DestroyedFx);
}
