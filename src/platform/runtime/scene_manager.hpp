// Scene loading by name: one build list (boot scene first), names matched without regard to
// letter case. Synchronous loads switch at the start of the next frame; asynchronous loads read
// and prepare the scene in the background and switch once activation is allowed.
#pragma once

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/scene_desc.hpp"

namespace platform {

class Engine;

// The handle an asynchronous load hands to the game, polled once per frame.
class AsyncLoad {
public:
    // 0 … 1; stops at 0.9 while activation is held back.
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    bool allow_scene_activation() const { return allow_activation_; }
    void set_allow_scene_activation(bool allow) { allow_activation_ = allow; }
    const std::string& scene_name() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool allow_activation_ = true;
    bool failed_ = false;
    float ramp_ = 0;  // deterministic progress in fixed-time runs
    std::shared_ptr<std::atomic<float>> prepared_ = std::make_shared<std::atomic<float>>(0.0f);
    std::future<SceneDesc> work_;
    std::optional<SceneDesc> desc_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);

    // Reads the build list file ({"scenes": ["Boot", …]}) from a scenes folder.
    void load_build_list(const std::filesystem::path& scenes_dir);
    void set_build_list(std::vector<std::string> names, std::filesystem::path scenes_dir);
    const std::vector<std::string>& build_list() const { return names_; }
    // The build-list spelling of a name, matched without regard to case; empty when unknown.
    std::string canonical_name(std::string_view name) const;

    const std::string& current_scene() const { return current_; }
    // Number of scene switches so far (a fresh load of the same scene counts too).
    int loads_completed() const { return loads_completed_; }

    // Switches at the start of the next frame. An unknown name is logged and the current scene kept.
    bool load(std::string_view name);
    // Null (and an error logged) for an unknown name.
    std::shared_ptr<AsyncLoad> load_async(std::string_view name);
    // Builds the scene now (start-up and tests; from inside a frame it waits for the next one);
    // false when it cannot be loaded.
    bool load_now(std::string_view name);

    // Asynchronous loads advance by this much progress per frame when set, instead of following
    // the background work, so fixed-time runs give the same frames every time. The background
    // work still runs; the load waits for it when the ramp reaches 0.9.
    void set_fixed_progress_step(std::optional<float> step) { fixed_step_ = step; }

    // Called by the engine at the start of each frame.
    void update();

private:
    std::filesystem::path file_for(const std::string& name) const;
    bool switch_to(const std::string& name, std::optional<SceneDesc> desc);
    std::string kept() const;

    Engine& engine_;
    std::vector<std::string> names_;
    std::filesystem::path dir_;
    std::string current_;
    std::string pending_sync_;
    std::vector<std::shared_ptr<AsyncLoad>> async_;
    std::optional<float> fixed_step_;
    int loads_completed_ = 0;
};

}  // namespace platform
