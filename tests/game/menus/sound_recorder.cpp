// Registers the tests' stand-in for the click-sound component, so sound messages reach it.
#include "menu_stage.hpp"
#include "platform/runtime/reflect.hpp"

using menu_test::SoundRecorder;

AXESTORM_REGISTER_TYPE_NAMED(SoundRecorder, "MenuTestSoundRecorder") {
    type.method("backClickSound", &SoundRecorder::backClickSound)
        .method("lockedClickSound", &SoundRecorder::lockedClickSound)
        .method("Main_playClickSound", &SoundRecorder::Main_playClickSound)
        .method("ClickSound1", &SoundRecorder::ClickSound1);
}
