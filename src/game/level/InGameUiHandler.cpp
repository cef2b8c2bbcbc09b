/*
 * Runs a level of the game scene from the tap screen to its end panels, with GameData's level and
 * character numbers as the index into the scene's tables. awake brings those numbers into range,
 * on_enable stops time, and StartTheGame restarts it and plays an opening cut scene or goes
 * straight to OnGamePlayObjects, which sets up the player, HUD and mission. UpdateDestoryCount
 * counts targets down and starts the closing cut scene, and CallLevelComplete then pays the reward
 * and shows the panel. Which panels are active is the only record of paused or running play, so
 * update works it out afresh on each call.
 */
#include "game/level/InGameUiHandler.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game/ads/AdManager.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "game/core/GameData.hpp"
#include "game/core/Prefs.hpp"
#include "game/player/PlayerHealth.hpp"
#include "game/player/ThirdPersonController.hpp"
#include "platform/animation/animator.hpp"
#include "platform/input/input_system.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/checked.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/ui_system.hpp"

using platform::at;
using platform::GameObject;

namespace {

// Which counters SetPlayersValue fills for a level: none of them, the destroy slider alone, or the
// health slider, the count text and the destroy slider together.
enum class HudSetup { none, destroy_counter, health_and_count };

// The camera_axis value counts only when sets_camera is true; a level that leaves the camera alone
// carries 0 there, which must not be applied as a direction.
struct LevelView {
    bool sets_camera;
    float camera_axis;
    HudSetup hud;
};

// Camera direction and HUD set-up of levels 1 to 10; other levels keep the scene's values.
LevelView level_view(int level) {
    // Level 2, for example, turns the camera to 90 and fills the destroy slider, while level 11
    // falls to the default and changes neither camera nor counters.
    switch (level) {
        case 1: return {true, 0, HudSetup::none};
        case 2: return {true, 90, HudSetup::destroy_counter};
        case 3: return {true, -90, HudSetup::health_and_count};
        case 4: return {true, 180, HudSetup::none};
        case 5: return {true, -110, HudSetup::health_and_count};
        case 6: return {true, 0, HudSetup::none};
        case 7: return {true, 0, HudSetup::none};
        case 8: return {true, -90, HudSetup::health_and_count};
        case 9: return {true, 0, HudSetup::health_and_count};
        case 10: return {true, 0, HudSetup::health_and_count};
        default: return {false, 0, HudSetup::none};
    }
}

// Null entries are skipped, so a list may have gaps. With only_if_active, objects that are already
// hidden, by themselves or through a parent, are not touched.
void set_all_active(const std::vector<platform::Ref<GameObject>>& objects, bool active, bool only_if_active = false) {
    for (const auto& object : objects) {
        GameObject* o = object.get();
        if (!o) continue;
        if (only_if_active && !o->active_in_hierarchy()) continue;
        o->set_active(active);
    }
}

void request_interstitial() { AdManager::_Instance->ShowInterstitial(); }

// The level's start, completion and failure go to the scene's analytics manager, if it has one.
AnalyticsManager* level_reports() { return AnalyticsManager::_instance.get(); }

// A panel counts as shown only if it exists and its parents are active too, so an unset reference
// reads as not shown.
bool shown(const platform::Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->active_in_hierarchy();
}

// Esc and P on the keyboard, Start on any controller. A press that already clicked a button in
// this frame (Esc closing an ad) is that button's alone.
bool pause_key_went_down(const platform::input::InputSystem& input, platform::ui::UiSystem& ui) {
    // The claim is tried only after the key is found down, and a press that cannot be claimed does
    // not end the search: the next key and then the controllers still get their turn.
    for (const char* key : {"Escape", "P"})
        if (input.get_key_down(key) && ui.claim_key(key)) return true;
    for (const auto& pad : input.gamepads())
        if (pad.went_down("start") && ui.claim_gamepad_button(pad.id, "start")) return true;
    return false;
}

// The mouse looks around while the player uses keys and a mouse; with a controller or a finger
// the pointer is left be.
bool pointer_looks(const platform::input::InputSystem& input) {
    return input.input_mode() == platform::input::InputMode::keyboard_mouse;
}

}  // namespace

// ---- start of level ------------------------------------------------------------------------------

void InGameUiHandler::awake() { KeepSelectionInRange(); }

// Runs from awake, before the other methods use the two numbers as table indexes.
void InGameUiHandler::KeepSelectionInRange() {
    // A level needs a row in each of these tables, so the shortest one sets the limit: with sizes
    // 11, 11, 9 and 11, levels 1 to 8 are accepted. Row 0 is never a level.
    std::size_t levels = std::min({Missions.size(), MissionsText.size(), PlayerStartPos.size(), MissionThings.size()});
    // A scene without cut-scene records is allowed, so an empty table must not pull the limit down
    // to 0.
    if (!MyCutScenes.empty()) levels = std::min(levels, MyCutScenes.size());
    if (GameData::LevelNo < 1 || static_cast<std::size_t>(GameData::LevelNo) >= levels) {
        platform::log::error("GameData LevelNo {} is not a level of this scene (1 to {}); playing level 1", GameData::LevelNo,
                             levels > 1 ? levels - 1 : 0);
        GameData::LevelNo = 1;
    }
    // The same rule holds for characters: four entries in Players accept 1 to 3, and 0 or 4
    // becomes 1.
    if (GameData::CharacterSelected < 1 || static_cast<std::size_t>(GameData::CharacterSelected) >= Players.size()) {
        platform::log::error("GameData CharacterSelected {} is not a character of this scene (1 to {}); playing character 1",
                             GameData::CharacterSelected, Players.size() > 1 ? Players.size() - 1 : 0);
        GameData::CharacterSelected = 1;
    }
}

void InGameUiHandler::on_enable() {
    // Time stands still behind the tap screen until StartTheGame sets the scale back to 1.
    engine().time().set_time_scale(0);
    TapToStartScreen->set_active(true);
}

void InGameUiHandler::start() {
    // Set in start, so code that reaches the handler through _Instance must run after it.
    _Instance = this;
    TapToStartScreen->set_active(true);
}

bool InGameUiHandler::PlayRunning() {
    const int L = GameData::LevelNo;
    const int C = GameData::CharacterSelected;
    // The character is switched on only by SetPlayersValue, so the tap screen and the opening cut
    // scene do not count as running play even before their own tests are reached.
    if (C < 0 || static_cast<std::size_t>(C) >= Players.size() || !shown(Players[std::size_t(C)])) return false;
    // A level without a cut-scene row has nothing to wait for, so a failed range test skips this
    // check instead of ending play.
    if (L >= 0 && static_cast<std::size_t>(L) < MyCutScenes.size() && shown(MyCutScenes[std::size_t(L)].CutScene))
        return false;
    return !shown(TapToStartScreen) && !shown(PausePanel) && !OverThePause();
}

bool InGameUiHandler::PausedOnly() { return shown(PausePanel) && !OverThePause(); }

bool InGameUiHandler::OverThePause() {
    // PlayRunning and PausedOnly both ask this, so a panel added here blocks pausing and resuming
    // by key alike.
    return shown(LevelCompletePanel) || shown(LevelFailPanel) || shown(LoadingPanel) || AdOnScreen();
}

// The ad a pause asked for stands over the pause panel until it closes: no key may resume play
// behind it, and the pointer stays free for its close button.
bool InGameUiHandler::AdOnScreen() {
    // A scene can run without an ad manager; it then reads as no ad on screen.
    AdManager* ads = AdManager::_Instance.get();
    return ads && ads->AdOnScreen();
}

void InGameUiHandler::update() {
    auto& input = platform::input::InputSystem::of(engine());
    // The keys go through the pause and resume buttons' own operations, so a key pause asks for
    // an interstitial just as the button does.
    const bool running = PlayRunning();
    // The state is tested before the key, so a press during a cut scene or under an ad is not
    // claimed here. Because `running` was read beforehand, one press either pauses or resumes,
    // never both.
    if ((running || PausedOnly()) && pause_key_went_down(input, platform::ui::UiSystem::of(engine()))) {
        if (running) PausePressed();
        else ResumePressed();
    }
    // Asked again rather than taken from `running`, because the press handled above may just have
    // opened or closed the pause panel.
    const bool capture = PlayRunning() && pointer_looks(input);
    if (capture != input.cursor_locked()) input.set_cursor_locked(capture);
}

// Returns null when the scene has no cut-scene records or the row's container is unset; callers
// must test for it. With records present, the level must be a valid row.
GameObject* InGameUiHandler::CutSceneContainer(int level) {
    if (MyCutScenes.empty()) return nullptr;
    return at(MyCutScenes, level, "MyCutScenes").CutScene.get();
}

void InGameUiHandler::StartTheGame() {
    const int L = GameData::LevelNo;
    _UiCanvas->set_active(true);
    Env->set_active(true);
    TapToStartScreen->set_active(false);
    // Undoes the stop made in on_enable; this has to happen before either path below, since both
    // the cut scene and play follow from here.
    engine().time().set_time_scale(1);
    if (AnalyticsManager* reports = level_reports()) reports->StartLevel(L);
    // Only levels up to 5 have an opening cut scene. With one, the method stops after starting it,
    // and the marker at its end calls OnGamePlayObjects; without a container the code falls
    // through and play starts at once.
    if (L <= 5 && have_cut_scene) {
        if (GameObject* container = CutSceneContainer(L)) {
            container->set_active(true);
            set_all_active(ObjectsToMakeFalse_CutSene, false);
            return;
        }
    }
    OnGamePlayObjects();
}

// Reached directly from StartTheGame or from the Start marker of a cut scene, so it first clears
// away whatever the opening left on.
void InGameUiHandler::OnGamePlayObjects() {
    const int L = GameData::LevelNo;
    if (L <= 5)
        if (GameObject* container = CutSceneContainer(L)) container->set_active(false);
    _Camera->set_active(true);
    _myCamera->game_object().set_active(true);
    // Brings back what StartTheGame hid for the cut scene; on the direct path nothing was hidden
    // and this merely makes sure the objects are on.
    set_all_active(ObjectsToMakeFalse_CutSene, true);
    OnFader();
    SetPlayersValue();
    // The mission comes last, so the player already stands at the start position with its values
    // set when the mission's objects wake.
    if (!Missions.empty()) at(Missions, L, "Missions")->set_active(true);
}

void InGameUiHandler::OnFader() {
    UI_fader->game_object().set_active(true);
    UI_fader->fade_in(1.0f, 0.5f);
}

// Copies the level's row into the player, the camera and the HUD. Everything is indexed by the
// same two numbers, so it relies on KeepSelectionInRange having run.
void InGameUiHandler::SetPlayersValue() {
    const int L = GameData::LevelNo;
    const int C = GameData::CharacterSelected;
    MissionsThings& things = at(MissionThings, L, "MissionThings");
    const PlayerStats& stats = things._PlayersStats;

    MissionsTextField->text = at(MissionsText, L, "MissionsText");

    GameObject& player = *at(Players, C, "Players");
    player.set_active(true);
    GameObject& start = *at(PlayerStartPos, L, "PlayerStartPos");
    player.transform().set_position_and_rotation(start.transform().position(), start.transform().rotation());

    auto* controller = player.get_component<ThirdPersonController>();
    // Stops here because both the jump height below and the camera target further down are read
    // through the controller.
    if (!controller) throw platform::NullReference(fmt::format("'{}' has no ThirdPersonController", player.path()));
    controller->JumpHeight = stats.JumpValue;

    // Off before on: an object named in both lists ends up visible.
    set_all_active(things.UiItemOff, false);
    set_all_active(things.UiItemON, true);

    LevelView view = level_view(L);
    if (view.sets_camera) _myCamera->set_x_axis_value(view.camera_axis);
    // The rig orbits the character that plays: its camera target, or the character itself.
    _myCamera->follow = controller->CameraTarget.get() ? controller->CameraTarget : platform::Ref<GameObject>(&player);
    if (view.hud == HudSetup::destroy_counter) {
        // The maximum is set before the value, so the full count is placed on this level's range
        // and not on the slider's previous one. A total of 4 gives a full slider of 4.
        DestoryCount->set_max_value(stats.TotalDestoryCount);
        DestoryCount->set_value(stats.TotalDestoryCount);
    } else if (view.hud == HudSetup::health_and_count) {
        PlayerHealth->set_max_value(float(stats.PlayerHealth));
        // The leading :: is needed: inside this class plain PlayerHealth means the slider member,
        // which hides the component type of the same name.
        if (auto* health = player.get_component<::PlayerHealth>()) health->TotalHeath = stats.PlayerHealth;
        PlayerHealth->set_value(float(stats.PlayerHealth));
        Tank_text->text = fmt::format("{}", stats.TotalDestoryCount);
        DestoryCount->set_max_value(stats.TotalDestoryCount);
        DestoryCount->set_value(stats.TotalDestoryCount);
    }

    _hudSystem->set_player_transform(&player.transform());
    _hudSystem->set_player_camera(engine().find_with_tag("MainCamera"));
    MissionsTextObj->set_active(true);
}

void InGameUiHandler::toggleMissionInfo() {
    auto* animator = MissionsTextObj->get_component<platform::animation::Animator>();
    // Toggle is flipped first and then names the new state, so from false the first press sends
    // "open" and the second "close".
    Toggle = !Toggle;
    if (animator) animator->set_trigger(Toggle ? "open" : "close");
}

// The slider itself holds the remaining count: from 4, a call with 1 leaves 3. A call that finds
// it at or below zero starts the closing sequence, and so does each such call after it.
void InGameUiHandler::UpdateDestoryCount(int value) {
    DestoryCount->set_value(DestoryCount->value() - float(value));
    if (Tank_text->game_object().active_in_hierarchy()) Tank_text->text = fmt::format("{}", DestoryCount->value());
    if (DestoryCount->value() <= 0) start_sequence(CutSceneEndCalled());
}

void InGameUiHandler::PrivacyCLicked() { engine().services().open_url(PrivacyPolicyUrl); }

void InGameUiHandler::RateUsCLicked() { engine().services().open_url(RateUsUrl); }

// ---- end of level --------------------------------------------------------------------------------

platform::Sequence InGameUiHandler::CutSceneEndCalled() {
    // Leaves a second between the last target's destruction and the closing cut scene.
    co_await platform::wait_seconds(1);
    OnCutSceneAtEnd();
}

void InGameUiHandler::OnCutSceneAtEnd() {
    const int L = GameData::LevelNo;
    // Unlike at the opening, only objects that are visible now are switched off. This happens
    // before the cut-scene tests, so it applies to levels without one as well.
    set_all_active(ObjectsToMakeFalse_CutSene, false, true);
    if (!have_cut_scene) return;
    GameObject* container = CutSceneContainer(L);
    if (!container) return;
    platform::log::debug("dd ");
    CutSceneObjects& record = at(MyCutScenes, L, "MyCutScenes");
    // The three parts are set while the container is still to be switched on, so that it comes up
    // with just the last part active. The records are shared with the opening, which may have left
    // other parts on.
    record.FirstCutScene->set_active(false);
    record.MidCutScene->set_active(false);
    record.LAstCutScene->set_active(true);
    container->set_active(true);
}

void InGameUiHandler::CallLevelComplete() {
    const int L = GameData::LevelNo;
    if (GameObject* container = CutSceneContainer(L)) container->set_active(false);
    // A level pays and unlocks once per load of the level scene: targets destroyed after the count
    // has run out restart the closing cut scene, whose end comes back here. That repeat still
    // closes the cut scene and shows the panel, but pays nothing.
    if (completed_) {
        platform::log::info("Level {} is already complete; this completion pays nothing", L);
    } else {
        // Set before the payment, so a second call arriving at any later point already finds the
        // level paid.
        completed_ = true;
        PayAndUnlock(L);
        if (AnalyticsManager* reports = level_reports()) reports->CompletedLevel(L);
    }
    request_interstitial();
    LevelCompletePanel->set_active(true);
}

void InGameUiHandler::PayAndUnlock(int level) {
    auto& prefs = Prefs();
    int reward;
    // Only the level equal to the stored "Levels" unlocks and earns the large reward. With 3
    // stored, finishing level 3 stores 4 and draws from 700 to 900; finishing level 3 again after
    // a reload draws from 100 to 150.
    if (level == prefs.get_int("Levels")) {
        prefs.set_int("Levels", prefs.get_int("Levels") + 1);
        reward = engine().random().range(700, 900);
    } else {
        reward = engine().random().range(100, 150);
    }
    // A saturating sum, so a huge balance stays at the integer limit and does not wrap to a
    // negative one.
    prefs.set_int("Total_coins", platform::saturating_add(prefs.get_int("Total_coins"), reward));
    if (RewardText) RewardText->text = fmt::format("+{}", reward);
    platform::log::info("Level {} complete: {} coins", level, reward);
}

// Clears the play objects and reports the failure; showing the panel is left to ShowLevelFail, so
// the two can be called at different moments.
void InGameUiHandler::MakeThingOff() {
    set_all_active(ObjectsToMakeFalse_Failed, false, true);
    if (AnalyticsManager* reports = level_reports()) reports->FailedLevel(GameData::LevelNo);
}

void InGameUiHandler::ShowLevelFail() {
    LevelFailPanel->set_active(true);
    request_interstitial();
}

void InGameUiHandler::PausePressed() {
    request_interstitial();
    // Stops time until ResumePressed. The active panel set next is what makes PlayRunning false
    // and PausedOnly true.
    engine().time().set_time_scale(0);
    PausePanel->set_active(true);
    platform::log::info("Level paused");
}

void InGameUiHandler::ResumePressed() {
    PausePanel->set_active(false);
    // Goes back to exactly 1, the scale StartTheGame set, and not to a remembered value.
    engine().time().set_time_scale(1);
    platform::log::info("Level resumed");
}

// The panel is switched on first and then told by message which scene to load. While it is shown,
// OverThePause holds and the pause keys do nothing.
void InGameUiHandler::GoToScene(const char* scene) {
    LoadingPanel->set_active(true);
    engine().send_message(*LoadingPanel, "LoadScene", platform::Value(scene));
}

void InGameUiHandler::HomePressed() { GoToScene("mainmenu"); }

void InGameUiHandler::restartPressed() { GoToScene("GamePlay"); }

void InGameUiHandler::NextPressed() {
    // A static flag, so it outlives this handler when the menu scene replaces the level;
    // HomePressed goes to the same scene without setting it.
    IsFromInGame = true;
    GoToScene("mainmenu");
}

// Scene data and buttons reach these members by the quoted names, so a member can be renamed in
// code only if its string stays as it is.
AXESTORM_REGISTER_COMPONENT(InGameUiHandler) {
    type.field("_Camera", &InGameUiHandler::_Camera)
        .field("_UiCanvas", &InGameUiHandler::_UiCanvas)
        .field("Env", &InGameUiHandler::Env)
        .field("_myCamera", &InGameUiHandler::_myCamera)
        .field("PlayerHealth", &InGameUiHandler::PlayerHealth)
        .field("DestoryCount", &InGameUiHandler::DestoryCount)
        .field("Tank_text", &InGameUiHandler::Tank_text)
        .field("MissionThings", &InGameUiHandler::MissionThings)
        .field("Players", &InGameUiHandler::Players)
        .field("Missions", &InGameUiHandler::Missions)
        .field("MissionsText", &InGameUiHandler::MissionsText)
        .field("MissionsTextField", &InGameUiHandler::MissionsTextField)
        .field("MissionsTextObj", &InGameUiHandler::MissionsTextObj)
        .field("PlayerStartPos", &InGameUiHandler::PlayerStartPos)
        .field("UI_fader", &InGameUiHandler::UI_fader)
        .field("ObjectsToMakeFalse_Failed", &InGameUiHandler::ObjectsToMakeFalse_Failed)
        .field("ObjectsToMakeFalse_CutSene", &InGameUiHandler::ObjectsToMakeFalse_CutSene)
        .field("have_cut_scene", &InGameUiHandler::have_cut_scene)
        .field("MyCutScenes", &InGameUiHandler::MyCutScenes)
        .field("TapToStartScreen", &InGameUiHandler::TapToStartScreen)
        .field("PausePanel", &InGameUiHandler::PausePanel)
        .field("LevelFailPanel", &InGameUiHandler::LevelFailPanel)
        .field("LevelCompletePanel", &InGameUiHandler::LevelCompletePanel)
        .field("RewardText", &InGameUiHandler::RewardText)
        .field("LoadingPanel", &InGameUiHandler::LoadingPanel)
        .field("_hudSystem", &InGameUiHandler::_hudSystem)
        .field("RateUsUrl", &InGameUiHandler::RateUsUrl)
        .field("Toggle", &InGameUiHandler::Toggle)
        .static_field("IsFromInGame", &InGameUiHandler::IsFromInGame)
        .method("StartTheGame", &InGameUiHandler::StartTheGame)
        .method("OnGamePlayObjects", &InGameUiHandler::OnGamePlayObjects)
        .method("SetPlayersValue", &InGameUiHandler::SetPlayersValue)
        .method("toggleMissionInfo", &InGameUiHandler::toggleMissionInfo)
        .method("UpdateDestoryCount", &InGameUiHandler::UpdateDestoryCount)
        .method("PrivacyCLicked", &InGameUiHandler::PrivacyCLicked)
        .method("RateUsCLicked", &InGameUiHandler::RateUsCLicked)
        .method("OnCutSceneAtEnd", &InGameUiHandler::OnCutSceneAtEnd)
        .method("CallLevelComplete", &InGameUiHandler::CallLevelComplete)
        .method("MakeThingOff", &InGameUiHandler::MakeThingOff)
        .method("ShowLevelFail", &InGameUiHandler::ShowLevelFail)
        .method("PausePressed", &InGameUiHandler::PausePressed)
        .method("ResumePressed", &InGameUiHandler::ResumePressed)
        .method("HomePressed", &InGameUiHandler::HomePressed)
        .method("restartPressed", &InGameUiHandler::restartPressed)
        .method("NextPressed", &InGameUiHandler::NextPressed)
        .method("ShowAdForRespawn", &InGameUiHandler::ShowAdForRespawn)
        .method("ShowRespawnPanel", &InGameUiHandler::ShowRespawnPanel)
        .method("RespwnPlayerViedoWatched", &InGameUiHandler::RespwnPlayerViedoWatched);
}
