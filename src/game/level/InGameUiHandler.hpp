// The level scene's handler: turns the one level scene into the level that GameData names, for
// the character it names. Start of level and HUD: tap to start, opening cut scene, player set-up,
// destroy counter. End of level: closing cut scene, completion and reward, failure, pause and the
// navigation buttons.
#pragma once

#include <string>
#include <vector>

#include "game/level/LevelRecords.hpp"
#include "platform/kits/free_look_camera.hpp"
#include "platform/kits/hud_navigation.hpp"
#include "platform/kits/ui_fader.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

class InGameUiHandler : public platform::Component {
public:
    platform::Ref<platform::GameObject> _Camera;
    platform::Ref<platform::GameObject> _UiCanvas;
    platform::Ref<platform::GameObject> Env;
    platform::Ref<platform::kits::FreeLookCamera> _myCamera;
    platform::Ref<platform::ui::Slider> PlayerHealth;
    platform::Ref<platform::ui::Slider> DestoryCount;
    platform::Ref<platform::ui::Text> Tank_text;
    std::vector<MissionsThings> MissionThings;
    std::vector<platform::Ref<platform::GameObject>> Players;
    std::vector<platform::Ref<platform::GameObject>> Missions;
    std::vector<std::string> MissionsText;
    platform::Ref<platform::ui::Text> MissionsTextField;
    platform::Ref<platform::GameObject> MissionsTextObj;
    std::vector<platform::Ref<platform::GameObject>> PlayerStartPos;
    platform::Ref<platform::kits::UIFader> UI_fader;
    std::vector<platform::Ref<platform::GameObject>> ObjectsToMakeFalse_Failed;
    std::vector<platform::Ref<platform::GameObject>> ObjectsToMakeFalse_CutSene;
    bool have_cut_scene = false;
    std::vector<CutSceneObjects> MyCutScenes;
    platform::Ref<platform::GameObject> TapToStartScreen;
    platform::Ref<platform::GameObject> PausePanel;
    platform::Ref<platform::GameObject> LevelFailPanel;
    platform::Ref<platform::GameObject> LevelCompletePanel;
    // On the completion panel beside a coin: what this completion paid, as "+N".
    platform::Ref<platform::ui::Text> RewardText;
    platform::Ref<platform::GameObject> LoadingPanel;
    platform::Ref<platform::kits::HudNavigation> _hudSystem;
    static inline platform::Ref<InGameUiHandler> _Instance;
    std::string RateUsUrl;
    bool Toggle = false;
    static inline bool IsFromInGame = false;

    // The privacy-policy page opened by its button.
    static constexpr const char* PrivacyPolicyUrl = "https://axestorm.example/privacy";

    void awake() override;
    void on_enable() override;
    void start() override;
    // Esc, P and a controller's Start pause and resume play; the mouse pointer is held for looking
    // while play runs and free everywhere else.
    void update() override;

    // ---- start of level and HUD ----------------------------------------------------------------
    void StartTheGame();
    void OnGamePlayObjects();
    void SetPlayersValue();
    void toggleMissionInfo();
    void UpdateDestoryCount(int value);
    void PrivacyCLicked();
    void RateUsCLicked();

    // ---- end of level ----------------------------------------------------------------------------
    void OnCutSceneAtEnd();
    void CallLevelComplete();
    void MakeThingOff();
    void ShowLevelFail();
    void PausePressed();
    void ResumePressed();
    void HomePressed();
    void restartPressed();
    void NextPressed();
    void ShowAdForRespawn() {}
    void ShowRespawnPanel() {}
    void RespwnPlayerViedoWatched(bool) {}

private:
    void OnFader();
    platform::Sequence CutSceneEndCalled();
    // The level's cut-scene container, when the scene has cut-scene records and one for this level.
    platform::GameObject* CutSceneContainer(int level);
    // The completion reward (larger on the highest unlocked level, which it unlocks the next of).
    void PayAndUnlock(int level);
    void GoToScene(const char* scene);
    // Puts GameData's level and character back in range of this scene's tables when a tampered
    // store or caller left them outside.
    void KeepSelectionInRange();
    // Play runs: the character is out and no tap screen, cut scene, panel, loading screen or ad is up.
    bool PlayRunning();
    // Only the pause panel is up (no ad over it), so resuming goes back to play.
    bool PausedOnly();
    // A level-end panel, the loading screen or an ad: each stands over the pause panel, and over play.
    bool OverThePause();
    bool AdOnScreen();

    bool completed_ = false;  // this load of the level scene has paid its reward
};
