// A level scene built in code for the game component tests: the level handler with its HUD,
// per-level tables for levels 1 to 11, two characters standing on a ground plane, the game
// manager and the ad manager. Everything sits under one holder that stays inactive until
// open(), so tests can change the handler's tables before it wakes.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/AdManager.hpp"
#include "game/core/GameData.hpp"
#include "game/level/GameManager.hpp"
#include "game/level/InGameUiHandler.hpp"
#include "game/player/MirevaleInputs.hpp"
#include "game/player/PlayerHealth.hpp"
#include "game/player/ThirdPersonController.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/animator_controller.hpp"
#include "platform/kits/dock_point.hpp"
#include "platform/kits/free_look_camera.hpp"
#include "platform/kits/hud_navigation.hpp"
#include "platform/kits/ui_fader.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/scene_builder.hpp"
#include "platform/runtime/scene_desc.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace level_test {

constexpr double frame_time = 1.0 / 60.0;
constexpr int ground_layer = 0;
constexpr int player_layer = 8;

// The per-frame debug lines of the controller and the axe would bury a failure's output.
inline const bool quiet_debug_lines = [] {
    platform::log::set_echo_level(platform::log::Level::warning);
    return true;
}();

// An animation controller with only the named parameters and no states, so a trigger stays set
// until the test resets it.
inline std::shared_ptr<const platform::animation::AnimatorController> parameters_only(
    const std::vector<std::pair<std::string, std::string>>& parameters) {
    std::string json = R"({"parameters": [)";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i) json += ",";
        json += R"({"name": ")" + parameters[i].first + R"(", "type": ")" + parameters[i].second + R"("})";
    }
    json += R"(], "clips": {}, "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
    return platform::animation::AnimatorController::parse(json, "test parameters");
}

// A trigger's state, cleared after reading, so each check sees only what happened since the last.
inline bool take_trigger(platform::animation::Animator& animator, const char* name) {
    bool set = animator.get_bool(name);
    animator.reset_trigger(name);
    return set;
}

// Counts log lines since a point that contain a text.
struct LogWindow {
    std::uint64_t start = platform::log::last_sequence();
    std::size_t count(const std::string& text) const {
        auto lines = platform::log::since(start);
        return std::count_if(lines.begin(), lines.end(),
                             [&](const platform::log::Entry& e) { return e.text.find(text) != std::string::npos; });
    }
};

inline platform::GameObject& make_ground(platform::Engine& engine, platform::GameObject* parent = nullptr) {
    auto& ground = engine.create_object("Ground", parent);
    ground.set_layer(ground_layer);
    auto& box = ground.add_component<platform::physics::BoxCollider>();
    box.set_size({200, 0.2f, 200});
    box.set_center({0, -0.1f, 0});
    return ground;
}

// A playable character as the level scene has it: capsule mover, inputs, controller, health,
// animator, camera target, the axe on the back and in the hand, and the thrown axe (without its
// weapon component, which tests add when they need it). The thrown axe is no child of the
// character: it lives under `weapons` and waits at the character's throw point while put away.
struct Character {
    platform::GameObject* object = nullptr;
    ThirdPersonController* controller = nullptr;
    MirevaleInputs* inputs = nullptr;
    PlayerHealth* health = nullptr;
    platform::animation::Animator* animator = nullptr;
    platform::GameObject* camera_target = nullptr;
    platform::GameObject* axe_back = nullptr;
    platform::GameObject* axe_hand = nullptr;
    platform::GameObject* axe_real = nullptr;
    platform::GameObject* throw_point = nullptr;
};

inline Character make_character(platform::Engine& engine, const std::string& name, platform::GameObject* parent,
                                bool active, platform::GameObject* weapons = nullptr) {
    Character c;
    c.object = &engine.create_object(name, parent);
    c.object->set_active(active);
    c.object->set_tag("Player");
    c.object->set_layer(player_layer);
    auto& capsule = c.object->add_component<platform::physics::CharacterController>();
    capsule.set_center({0, 0.9f, 0});
    capsule.set_height(1.8f);
    capsule.set_radius(0.35f);
    capsule.set_skin_width(0.02f);
    c.inputs = &c.object->add_component<MirevaleInputs>();
    c.controller = &c.object->add_component<ThirdPersonController>();
    c.health = &c.object->add_component<PlayerHealth>();
    c.animator = &c.object->add_component<platform::animation::Animator>();
    c.animator->set_controller(parameters_only({{"Speed", "float"},
                                                {"MotionSpeed", "float"},
                                                {"Grounded", "bool"},
                                                {"Jump", "bool"},
                                                {"FreeFall", "bool"},
                                                {"Punch", "trigger"},
                                                {"throw", "trigger"},
                                                {"AttackType", "int"},
                                                {"Death", "trigger"}}));
    c.camera_target = &engine.create_object("CameraTarget", c.object);
    c.camera_target->transform().set_local_position({0, 1.45f, 0});
    c.axe_back = &engine.create_object("AxeBack", c.object);
    c.axe_hand = &engine.create_object("AxeHand", c.object);
    c.axe_hand->set_active(false);
    c.axe_real = &engine.create_object(name + "Axe", weapons);
    c.axe_real->set_active(false);
    c.axe_real->set_tag("Punch");
    engine.create_object("Spin", c.axe_real);
    c.throw_point = &engine.create_object("ThrowPoint", c.object);
    c.throw_point->transform().set_local_position({0.3f, 1.3f, 0.9f});
    c.throw_point->add_component<platform::kits::DockPoint>().target = c.axe_real;
    c.controller->GroundLayers = 1u << ground_layer;
    c.controller->CameraTarget = c.camera_target;
    c.controller->AxeonBack = c.axe_back;
    c.controller->AxeonHand = c.axe_hand;
    c.controller->AxeReal = c.axe_real;
    return c;
}

struct Stage {
    static constexpr int levels = 11;
    static constexpr int characters = 2;

    platform::Engine& engine;
    platform::GameObject* holder = nullptr;
    InGameUiHandler* handler = nullptr;
    GameManager* manager = nullptr;
    platform::GameObject* camera = nullptr;  // the gameplay camera, tagged "MainCamera"
    platform::GameObject* ui_canvas = nullptr;
    platform::GameObject* env = nullptr;
    platform::kits::FreeLookCamera* rig = nullptr;
    platform::ui::Slider* health_bar = nullptr;
    platform::ui::Slider* counter = nullptr;
    platform::ui::Text* count_label = nullptr;
    platform::ui::Text* mission_text = nullptr;
    platform::GameObject* banner = nullptr;
    platform::animation::Animator* banner_animator = nullptr;
    platform::kits::UIFader* fader = nullptr;
    platform::kits::HudNavigation* hud = nullptr;
    platform::GameObject* tap_screen = nullptr;
    platform::GameObject* pause_panel = nullptr;
    platform::GameObject* fail_panel = nullptr;
    platform::GameObject* complete_panel = nullptr;
    platform::GameObject* loading_panel = nullptr;
    platform::GameObject* missions_root = nullptr;
    std::vector<Character> players;             // [character number], element 0 unused
    std::vector<platform::GameObject*> missions;  // [level]
    std::vector<platform::GameObject*> starts;    // [level]
    std::vector<platform::GameObject*> item_on;   // [level]: the HUD item each level shows
    std::vector<platform::GameObject*> item_off;  // [level]: the HUD item each level hides

    explicit Stage(platform::Engine& e) : engine(e) {
        using platform::GameObject;
        holder = &engine.create_object("Level");
        holder->set_active(false);

        if (!AdManager::_Instance) {
            auto ads = platform::Assets::load<platform::Template>("templates/AdManager.json");
            platform::spawn(engine, *ads);
        }

        GameObject& handler_object = engine.create_object("InGameUiHandler", holder);
        handler = &handler_object.add_component<InGameUiHandler>();
        manager = &engine.create_object("GameManager", holder).add_component<GameManager>();
        manager->_ingamegui = handler;

        camera = &engine.create_object("GameplayCamera", holder);
        camera->set_tag("MainCamera");
        camera->set_active(false);
        GameObject& rig_object = engine.create_object("CameraRig", holder);
        rig_object.set_active(false);
        rig = &rig_object.add_component<platform::kits::FreeLookCamera>();
        rig->set_x_axis_value(33);  // the scene's value

        ui_canvas = &engine.create_object("GameCanvas", holder);
        ui_canvas->set_active(false);
        hud = &ui_canvas->add_component<platform::kits::HudNavigation>();
        health_bar = &make_slider("HealthBar", 777, 777);
        counter = &make_slider("DestroyCounter", 9, 9);
        count_label = &engine.create_object("CountLabel", ui_canvas).add_component<platform::ui::Text>();
        count_label->text = "9";
        banner = &engine.create_object("MissionBanner", ui_canvas);
        banner->set_active(false);
        banner_animator = &banner->add_component<platform::animation::Animator>();
        banner_animator->set_controller(parameters_only({{"open", "trigger"}, {"close", "trigger"}}));
        mission_text = &engine.create_object("MissionText", banner).add_component<platform::ui::Text>();

        env = &engine.create_object("Env", holder);
        env->set_active(false);
        make_ground(engine, env);

        GameObject& menus = engine.create_object("Canvas", holder);
        tap_screen = &engine.create_object("TapToStart", &menus);
        pause_panel = &panel(menus, "PausePanel");
        fail_panel = &panel(menus, "LevelFailPanel");
        complete_panel = &panel(menus, "LevelCompletePanel");
        loading_panel = &panel(menus, "LoadingPanel");
        GameObject& fader_object = panel(menus, "Fader");
        fader_object.add_component<platform::ui::Image>();
        fader = &fader_object.add_component<platform::kits::UIFader>();

        GameObject& players_root = engine.create_object("Players", holder);
        GameObject& weapons = engine.create_object("Weapons", holder);
        players.resize(characters + 1);
        for (int c = 1; c <= characters; ++c)
            players[c] = make_character(engine, "Player" + std::to_string(c), &players_root, false, &weapons);

        missions_root = &engine.create_object("Missions", holder);
        GameObject& start_points = engine.create_object("StartPoints", holder);
        missions.assign(levels + 1, nullptr);
        starts.assign(levels + 1, nullptr);
        item_on.assign(levels + 1, nullptr);
        item_off.assign(levels + 1, nullptr);
        handler->MissionThings.resize(levels + 1);
        handler->MissionsText.resize(levels + 1);
        handler->Missions.resize(levels + 1);
        handler->PlayerStartPos.resize(levels + 1);
        handler->MyCutScenes.resize(levels + 1);  // records without a container: no cut scenes yet
        for (int l = 1; l <= levels; ++l) {
            std::string n = std::to_string(l);
            missions[l] = &engine.create_object("Mission" + n, missions_root);
            missions[l]->set_active(false);
            starts[l] = &engine.create_object("Start" + n, &start_points);
            starts[l]->transform().set_position({float(l), 0, float(2 * l)});
            starts[l]->transform().set_euler_angles({0, float(10 * l), 0});
            item_on[l] = &engine.create_object("ShownOn" + n, ui_canvas);
            item_on[l]->set_active(false);
            item_off[l] = &engine.create_object("HiddenOn" + n, ui_canvas);
            handler->MissionsText[l] = "Mission of level " + n;
            handler->Missions[l] = missions[l];
            handler->PlayerStartPos[l] = starts[l];
            handler->MissionThings[l].UiItemON = {item_on[l]};
            handler->MissionThings[l].UiItemOff = {item_off[l]};
        }

        handler->_Camera = camera;
        handler->_UiCanvas = ui_canvas;
        handler->Env = env;
        handler->_myCamera = rig;
        handler->PlayerHealth = health_bar;
        handler->DestoryCount = counter;
        handler->Tank_text = count_label;
        handler->Players.push_back(nullptr);
        for (int c = 1; c <= characters; ++c) handler->Players.push_back(players[c].object);
        handler->MissionsTextField = mission_text;
        handler->MissionsTextObj = banner;
        handler->UI_fader = fader;
        // Empty elements are skipped; the scene may leave some.
        handler->ObjectsToMakeFalse_Failed = {ui_canvas, nullptr, missions_root};
        handler->ObjectsToMakeFalse_CutSene = {camera, nullptr, ui_canvas};
        handler->TapToStartScreen = tap_screen;
        handler->PausePanel = pause_panel;
        handler->LevelFailPanel = fail_panel;
        handler->LevelCompletePanel = complete_panel;
        handler->LoadingPanel = loading_panel;
        handler->_hudSystem = hud;
    }

    // A cut-scene record for the level: the container with its three parts, the closing one
    // inactive, as the scene holds them.
    CutSceneObjects& add_cut_scene(int level) {
        platform::GameObject& container = engine.create_object("CutScene" + std::to_string(level), holder);
        container.set_active(false);
        CutSceneObjects& record = handler->MyCutScenes.at(std::size_t(level));
        record.CutScene = &container;
        record.FirstCutScene = &engine.create_object("FirstCutScene", &container);
        record.MidCutScene = &engine.create_object("MidCutScene", &container);
        record.LAstCutScene = &engine.create_object("LAstCutScene", &container);
        record.LAstCutScene->set_active(false);
        return record;
    }

    // The level scene has loaded for this level and character and run its first frame.
    void open(int level, int character = 1) {
        GameData::LevelNo = level;
        GameData::CharacterSelected = character;
        holder->set_active(true);
        engine.frame(frame_time);
    }

    // Opened and tapped: play has begun (for a level without an opening cut scene).
    void play(int level, int character = 1) {
        open(level, character);
        handler->StartTheGame();
    }

    Character& player() { return players.at(std::size_t(GameData::CharacterSelected)); }

    // An interstitial request starts with the ad manager's ad-break overlay.
    static bool ad_break_showing() {
        return AdManager::_Instance && AdManager::_Instance->game_object().children().at(0)->active_self();
    }

    void run_for(double seconds, double dt = frame_time) {
        for (double t = 0; t < seconds - 1e-9; t += dt) engine.frame(dt);
    }

private:
    platform::ui::Slider& make_slider(const char* name, float max, float value) {
        auto& slider = engine.create_object(name, ui_canvas).add_component<platform::ui::Slider>();
        slider.set_max_value(max);
        slider.set_value(value);
        return slider;
    }
    platform::GameObject& panel(platform::GameObject& parent, const char* name) {
        platform::GameObject& p = engine.create_object(name, &parent);
        p.set_active(false);
        return p;
    }
};

}  // namespace level_test
