/*
 * Borrows the audio source of the object tagged "MainCamera" on each entry, gives it the punch
 * clip and starts it. The lookup overwrites whatever `_audioSource` held before.
 */
#include "game/enemies/SoundBehaviour.hpp"

#include "game/enemies/MeleeLookups.hpp"
#include "platform/animation/animator.hpp"
#include "platform/runtime/reflect.hpp"

using platform::animation::Animator;
using platform::animation::StateInfo;

void SoundBehaviour::on_state_enter(Animator& animator, const StateInfo&, int) {
    platform::GameObject& enemy = animator.game_object();
    platform::GameObject& camera = melee::tagged(animator.engine(), "MainCamera", enemy);
    _audioSource = &melee::required<platform::audio::AudioSource>(camera, "audio source", enemy);
    // The clip has to be set before `play`, which would otherwise start the clip the source
    // already had.
    _audioSource->set_clip(punchSound);
    _audioSource->play();
}

AXESTORM_REGISTER_STATE_BEHAVIOUR(SoundBehaviour, "SoundBehaviour") {
    type.field("_audioSource", &SoundBehaviour::_audioSource).field("punchSound", &SoundBehaviour::punchSound);
}
