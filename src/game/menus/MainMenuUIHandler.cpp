/*
 * Drives the menu by activating one panel and deactivating another; no current panel is recorded,
 * so each handler has to name both the panel it leaves and the one it opens. start picks the first
 * panel from a static flag, then copies the stored volumes into GameData. Clicks are voiced by
 * messages sent to the main camera's object, not by this component. Choosing a level only records
 * its number, shows the loading panel and asks for an interstitial.
 */
#include "game/menus/MainMenuUIHandler.hpp"

#include "game/ads/AdManager.hpp"
#include "game/core/GameData.hpp"
#include "game/core/Prefs.hpp"
#include "game/level/InGameUiHandler.hpp"
#include "game/menus/MenuSounds.hpp"
#include "game/menus/VolumeSetting.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

void MainMenuUIHandler::start() {
    if (InGameUiHandler::IsFromInGame) {
        MainMneuPanel->set_active(false);
        LevelSelectionPanel->set_active(true);
    } else {
        MainMneuPanel->set_active(true);
    }
    LoadingPanel->set_active(false);
    // Cleared once it has been used, because a static outlives the scene: left true, the next menu
    // start would open level selection again.
    InGameUiHandler::IsFromInGame = false;
    // Runs before the volumes are read, so a wipe cannot delete the keys after GameData has been
    // filled from them.
    FullResetOnD();
    auto& prefs = Prefs();
    // The returned values are dropped here; both volumes are read back from the store just below.
    volume_setting::StoredOrFirst(prefs, "MusicSen");
    volume_setting::StoredOrFirst(prefs, "SoundSen");
    GameData::MusicSen = prefs.get_float("MusicSen");
    GameData::SoundSen = prefs.get_float("SoundSen");
}

void MainMenuUIHandler::FullResetOnD() {
    // Called from start alone, so pressing D later in the menu has no effect.
    if (!platform::input::Keyboard::of(engine()).went_down("D")) return;
    // The build is tested after the key, so the "ignored" line is logged when D was pressed and
    // not at every menu start.
    if (!engine().services().is_development_build()) {
        platform::log::info("Full reset key D ignored: not a development build");
        return;
    }
    platform::log::info("Full reset key D: every saved key deleted");
    // The store is shared, so this also removes the unlocked levels, the coins, the volumes and
    // the chosen quality.
    Prefs().delete_all();
}

void MainMenuUIHandler::PlayButtonClicked() {
    MainMneuPanel->set_active(false);
    LevelSelectionPanel->set_active(true);
}

void MainMenuUIHandler::PrivacyButtonClicked() {
    MainMneuPanel->set_active(false);
    PrivacyPolicy->set_active(true);
}

void MainMenuUIHandler::BackOfPrivacyPressed() {
    PrivacyPolicy->set_active(false);
    MainMneuPanel->set_active(true);
    SendSoundMessage(engine(), "backClickSound");
}

void MainMenuUIHandler::BackOfLevelSelectionPressed() {
    LevelSelectionPanel->set_active(false);
    MainMneuPanel->set_active(true);
    SendSoundMessage(engine(), "backClickSound");
}

void MainMenuUIHandler::BackOfCharacterSelectionPressed() {
    CharacterSelectionPanel->set_active(false);
    // Back from here leads to level selection, not to the main panel; a second back press there
    // reaches the main panel.
    LevelSelectionPanel->set_active(true);
    SendSoundMessage(engine(), "backClickSound");
}

void MainMenuUIHandler::LevelButtonPressed(int LevelNo) {
    // The level scene reads the number when it loads, so it is set before the loading panel starts.
    GameData::LevelNo = LevelNo;
    LevelSelectionPanel->set_active(false);
    LoadingPanel->set_active(true);
    SendSoundMessage(engine(), "backClickSound");
    AdManager::_Instance->ShowInterstitial();
}

void MainMenuUIHandler::LockedButtonPressed() { SendSoundMessage(engine(), "lockedClickSound"); }

void MainMenuUIHandler::Clicked(std::shared_ptr<const platform::audio::AudioClip> Sound) {
    // The clip travels with the message, so the button that was clicked decides what is played,
    // unlike the other sound messages, which carry no argument.
    SendSoundMessage(engine(), "ClickSound1", platform::AssetLink{Sound});
}

// The on/off buttons change only this run's volumes; the stored slider values come back at the
// next menu start or slider panel.
void MainMenuUIHandler::SoundOn() {
    // No audio source is touched here: MusicOnOff compares these fields with what it last applied
    // on every update and passes a change on.
    GameData::MusicSen = 1.0f;
    GameData::SoundSen = 1.0f;
}

void MainMenuUIHandler::SoundOff() {
    GameData::MusicSen = 0.0f;
    GameData::SoundSen = 0.0f;
}

void MainMenuUIHandler::RateUsCLicked() { engine().services().open_url(RateUsUrl); }
void MainMenuUIHandler::MoregameCLicked() { engine().services().open_url(MoreGamesUrl); }
void MainMenuUIHandler::ExitClicked() { engine().services().quit(); }
void MainMenuUIHandler::CharacterButtonPressed() {}

// The registered strings are separate from the C++ identifiers, so renaming a member does not
// rename its entry here; the odd spellings are part of the registered names.
AXESTORM_REGISTER_COMPONENT(MainMenuUIHandler) {
    type.field("MainMneuPanel", &MainMenuUIHandler::MainMneuPanel)
        .field("PrivacyPolicy", &MainMenuUIHandler::PrivacyPolicy)
        .field("CharacterSelectionPanel", &MainMenuUIHandler::CharacterSelectionPanel)
        .field("LevelSelectionPanel", &MainMenuUIHandler::LevelSelectionPanel)
        .field("LoadingPanel", &MainMenuUIHandler::LoadingPanel)
        .field("MoreGamesUrl", &MainMenuUIHandler::MoreGamesUrl)
        .field("RateUsUrl", &MainMenuUIHandler::RateUsUrl)
        .method("PlayButtonClicked", &MainMenuUIHandler::PlayButtonClicked)
        .method("PrivacyButtonClicked", &MainMenuUIHandler::PrivacyButtonClicked)
        .method("BackOfPrivacyPressed", &MainMenuUIHandler::BackOfPrivacyPressed)
        .method("BackOfLevelSelectionPressed", &MainMenuUIHandler::BackOfLevelSelectionPressed)
        .method("BackOfCharacterSelectionPressed", &MainMenuUIHandler::BackOfCharacterSelectionPressed)
        .method("LevelButtonPressed", &MainMenuUIHandler::LevelButtonPressed)
        .method("LockedButtonPressed", &MainMenuUIHandler::LockedButtonPressed)
        .method("Clicked", &MainMenuUIHandler::Clicked)
        .method("SoundOn", &MainMenuUIHandler::SoundOn)
        .method("SoundOff", &MainMenuUIHandler::SoundOff)
        .method("RateUsCLicked", &MainMenuUIHandler::RateUsCLicked)
        .method("MoregameCLicked", &MainMenuUIHandler::MoregameCLicked)
        .method("ExitClicked", &MainMenuUIHandler::ExitClicked)
        .method("CharacterButtonPressed", &MainMenuUIHandler::CharacterButtonPressed);
}
