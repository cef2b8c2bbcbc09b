/*
 * Keeps the index of one patrol point and moves the enemy's transform towards it directly, without
 * a navigation agent. Entry finds the shared PatrolSpots and draws the first index; the update
 * either walks or, once close enough, draws again. Space lowers "isPatrolling" whichever of the
 * two happened.
 */
#include "game/enemies/PatrolBehavior.hpp"

#include "game/enemies/MeleeLookups.hpp"
#include "platform/animation/animator.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/reflect.hpp"

using platform::animation::Animator;
using platform::animation::StateInfo;

void PatrolBehavior::draw_spot(Animator& animator) {
    const int count = int(patrol->patrolPoints.size());
    // An empty list has no index to draw, so it is reported here, before the update could use one.
    if (count == 0)
        throw platform::NullReference("'" + animator.game_object().path() + "': the PatrolSpots on '" +
                                      patrol->game_object().path() + "' has no patrol points");
    // The upper end is exclusive: 3 points give 0, 1 or 2. The same point may come up twice
    // running, and then the next update draws again.
    randomSpot = animator.engine().random().range(0, count);
}

void PatrolBehavior::on_state_enter(Animator& animator, const StateInfo&, int) {
    platform::GameObject& enemy = animator.game_object();
    patrol = &melee::required<PatrolSpots>(melee::tagged(animator.engine(), "PatrolSpots", enemy), "PatrolSpots", enemy);
    draw_spot(animator);
}

void PatrolBehavior::on_state_update(Animator& animator, const StateInfo&, int) {
    platform::Transform& enemy = animator.transform();
    const platform::Vec3 point = patrol->patrolPoints.at(std::size_t(randomSpot))->transform().position();
    const platform::Vec3 here = enemy.position();
    // Distance ignores z because the walk writes z as 0; a point at z = 5 could otherwise never
    // come within reach.
    const platform::Vec2 flat_here{here.x, here.y}, flat_point{point.x, point.y};
    if (platform::distance(flat_here, flat_point) > reach_distance) {
        // Scaling by the frame time keeps the pace independent of frame rate: speed 2 and a 0.02
        // second frame give a step of 0.04.
        const float step = speed * animator.engine().time().delta();
        const platform::Vec3 moved = platform::move_towards({here.x, here.y, 0}, {point.x, point.y, 0}, step);
        enemy.set_position({moved.x, moved.y, 0});
    } else {
        draw_spot(animator);
    }
    if (platform::input::Keyboard::of(animator.engine()).went_down("Space")) animator.set_bool("isPatrolling", false);
}

AXESTORM_REGISTER_STATE_BEHAVIOUR(PatrolBehavior, "PatrolBehavior") { type.field("speed", &PatrolBehavior::speed); }
