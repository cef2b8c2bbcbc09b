// The main menu: switches its panels (main, privacy policy, level selection, character selection,
// loading), starts a level, opens the rate-us and more-games pages and quits. Its start opens the
// main panel, or level selection when the player comes back from a level's next button, and
// brings the stored volumes into GameData.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class MainMenuUIHandler : public platform::Component {
public:
    platform::Ref<platform::GameObject> MainMneuPanel;
    platform::Ref<platform::GameObject> PrivacyPolicy;
    platform::Ref<platform::GameObject> CharacterSelectionPanel;
    platform::Ref<platform::GameObject> LevelSelectionPanel;
    platform::Ref<platform::GameObject> LoadingPanel;
    std::string MoreGamesUrl;
    std::string RateUsUrl;

    void start() override;

    // ---- buttons -------------------------------------------------------------------------------
    void PlayButtonClicked();
    void PrivacyButtonClicked();
    void BackOfPrivacyPressed();
    void BackOfLevelSelectionPressed();
    void BackOfCharacterSelectionPressed();
    void LevelButtonPressed(int LevelNo);
    void LockedButtonPressed();
    void Clicked(std::shared_ptr<const platform::audio::AudioClip> Sound);
    void SoundOn();
    void SoundOff();
    void RateUsCLicked();
    void MoregameCLicked();
    void ExitClicked();
    void CharacterButtonPressed();

private:
    // The D key held at the menu's start wipes the store, in development builds only: on a desktop
    // a player still holding D from walking would lose all progress.
    void FullResetOnD();
};
