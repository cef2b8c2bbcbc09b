/*
 * Resolves scene names against a build list and replaces the running scene with the one named. A
 * load request records a pending name, starts a background read, or, outside a frame, switches at
 * once. update() then carries out the pending name first and polls the background loads after it.
 * Every route ends in switch_to(), which builds the new objects before it destroys the old ones,
 * so a scene that fails to read or build leaves the current one running.
 */
#include "platform/runtime/json_file.hpp"
#include "platform/runtime/scene_manager.hpp"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/runtime/engine.hpp"
#include "platform/runtime/scene_builder.hpp"
#include "platform/services/log.hpp"
#include "platform/services/text.hpp"

namespace platform {


SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

void SceneManager::load_build_list(const std::filesystem::path& scenes_dir) {
    auto file = scenes_dir / "build.json";
    nlohmann::json j;
    try {
        j = read_json_file(file);
    } catch (const JsonFileError& e) {
        throw AssetError(e.what());
    }
    // The order of tests matters: contains() must pass before j["scenes"] is read, because
    // indexing a missing key on a non-const json would insert it.
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
        throw AssetError(file.string() + ": needs a non-empty \"scenes\" array of names");
    // Names gather in a local list, so a bad entry throws before the build list in use is touched.
    std::vector<std::string> names;
    for (const auto& n : j["scenes"]) {
        if (!n.is_string()) throw AssetError(file.string() + ": scene names must be text");
        names.push_back(n.get<std::string>());
    }
    set_build_list(std::move(names), scenes_dir);
}

void SceneManager::set_build_list(std::vector<std::string> names, std::filesystem::path scenes_dir) {
    names_ = std::move(names);
    dir_ = std::move(scenes_dir);
}

// The first match wins when two entries differ only in case. An empty result means unknown to the
// callers.
std::string SceneManager::canonical_name(std::string_view name) const {
    for (const auto& n : names_)
        if (equals_ignoring_case(n, name)) return n;
    return {};
}

std::filesystem::path SceneManager::file_for(const std::string& name) const { return dir_ / (name + ".json"); }

bool SceneManager::load(std::string_view name) {
    std::string canonical = canonical_name(name);
    if (canonical.empty()) {
        log::error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return false;
    }
    log::info("Loading scene '{}'", canonical);
    // There is a single slot, so a second request before the next update() replaces the first.
    // True means the name is known, not that its file will load.
    pending_sync_ = canonical;
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(std::string_view name) {
    std::string canonical = canonical_name(name);
    if (canonical.empty()) {
        log::error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return nullptr;
    }
    log::info("Loading scene '{}' in the background", canonical);
    auto load = std::make_shared<AsyncLoad>();
    load->scene_ = canonical;
    auto prepared = load->prepared_;
    // The task captures copies and the shared progress counter, never the AsyncLoad or the
    // manager, so the two threads share only that atomic.
    load->work_ = std::async(std::launch::async, [file = file_for(canonical), canonical, prepared] {
        return read_scene_file(file, canonical, [prepared](float p) { prepared->store(p); });
    });
    async_.push_back(load);
    return load;
}

bool SceneManager::load_now(std::string_view name) {
    // From inside a frame the caller may belong to the scene being replaced: switch next frame.
    if (engine_.in_frame()) return load(name);
    std::string canonical = canonical_name(name);
    if (canonical.empty()) {
        log::error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return false;
    }
    return switch_to(canonical, std::nullopt);
}

std::string SceneManager::kept() const {
    return current_.empty() ? "no scene is loaded" : "'" + current_ + "' stays";
}

bool SceneManager::switch_to(const std::string& name, std::optional<SceneDesc> desc) {
    std::vector<GameObject*> built;
    try {
        // A background load arrives with its description already read; the other routes read the
        // file here, on the calling thread.
        if (!desc) desc = read_scene_file(file_for(name), name);
        built = build_scene_objects(engine_, *desc);
    } catch (const SceneError& e) {
        for (const auto& fault : e.faults()) log::error("{}", fault);
        log::error("Scene '{}' was not loaded; {}", name, kept());
        return false;
    } catch (const std::exception& e) {
        log::error("Scene '{}' was not loaded: {}; {}", name, e.what(), kept());
        return false;
    }
    // From here on the old scene is gone. Name, count and load time are set before activation, so
    // code run by activate_built() already sees the new scene and a time_since_scene_load() of
    // zero.
    engine_.destroy_scene_objects();
    current_ = name;
    ++loads_completed_;
    engine_.time_.scene_load_time_ = engine_.time_.time();
    activate_built(engine_, built);
    for (std::size_t i = 0; i < engine_.systems_.size(); ++i) engine_.systems_[i]->on_scene_loaded();
    log::info("Scene '{}' loaded", name);
    return true;
}

void SceneManager::update() {
    if (!pending_sync_.empty()) {
        // Emptied before the switch, so a load() made while switching is kept for the next
        // update().
        std::string name = std::exchange(pending_sync_, {});
        switch_to(name, std::nullopt);
    }
    // Loads polled in order; the first whose scene is released replaces the current one.
    for (std::size_t i = 0; i < async_.size(); ++i) {
        // Copying the pointer keeps this load valid even if code run by switch_to() adds to async_
        // and moves its storage.
        auto load = async_[i];
        if (load->done_ || load->failed_) continue;
        // The ramp keeps climbing after the background work is done, up to 0.9.
        if (fixed_step_) load->ramp_ = std::min(0.9f, load->ramp_ + *fixed_step_);
        if (!load->desc_) {
            bool finished = load->work_.valid() &&
                            load->work_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            // With a step of 0.3 the ramp reaches 0.9 on the third update, which blocks here until
            // the work ends. The switch then falls on the same frame however slow the disk was.
            if (fixed_step_ && load->ramp_ >= 0.9f - 1e-6f) {
                load->work_.wait();
                finished = true;
            }
            if (finished) {
                try {
                    // get() rethrows whatever the background read threw and can be called only
                    // once, hence the result is kept in desc_.
                    load->desc_ = load->work_.get();
                } catch (const SceneError& e) {
                    for (const auto& fault : e.faults()) log::error("{}", fault);
                    load->failed_ = true;
                } catch (const std::exception& e) {
                    log::error("Scene '{}' could not be prepared: {}", load->scene_, e.what());
                    load->failed_ = true;
                }
                if (load->failed_) continue;
            }
        }
        // Progress is held to 0.89 until the description exists, so 0.9 always means ready to
        // activate.
        if (fixed_step_)
            load->progress_ = load->desc_ ? load->ramp_ : std::min(load->ramp_, 0.89f);
        else
            load->progress_ = load->desc_ ? 0.9f : std::min(0.89f, load->prepared_->load());
        if (load->desc_ && load->allow_activation_ && load->progress_ >= 0.9f - 1e-6f) {
            SceneDesc desc = std::move(*load->desc_);
            load->desc_.reset();
            if (switch_to(load->scene_, std::move(desc))) {
                load->progress_ = 1.0f;
                load->done_ = true;
            } else {
                load->failed_ = true;
            }
            // At most one background scene is switched in per update; later loads wait for the
            // next one, even if this switch failed.
            break;
        }
    }
    std::erase_if(async_, [](const auto& l) { return l->done_ || l->failed_; });
}

}  // namespace platform
