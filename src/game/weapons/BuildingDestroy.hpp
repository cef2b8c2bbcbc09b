// A destructible target: a building, a tank or a jet. Hits by objects tagged "Punch" take its
// health; when it is used up the target is counted once and falls, becomes a wreck, or goes back
// to the start of its route (jets). `DestroyedFx`, when set, is spawned where it stood: the
// collapse of a building, the explosion of a tank or a jet.
#pragma once

#include <memory>

#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/scene_desc.hpp"

class BuildingDestroy : public platform::Component {
public:
    float health = 100;
    bool Jet = false;
    bool tank = false;
    platform::Ref<platform::animation::Animator> _anim;
    std::shared_ptr<const platform::Template> _TankDestory;
    std::shared_ptr<const platform::Template> DestroyedFx;
    platform::Ref<platform::audio::AudioSource> _AudioSource;

    void on_collision_enter(const platform::Collision& collision) override;

    bool once_called() const { return OnceCalled; }

private:
    void TakeHit();
    void Destroyed();

    bool OnceCalled = false;
};
