// The ad mediation service: app-open ads and the medium rectangle (MRec), per ad unit. It starts
// on first use and reports itself initialised after the start-up delay of the ad settings;
// loading an ad takes their load time. Events reach their handlers on the main thread, in the
// input phase of a frame; a handler whose owning component is gone is dropped.
//
// Unlike a fire-once notice, the initialised event also reaches handlers added after it: they
// are called in the next frame, so a late subscriber never waits forever.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/kits/ad_events.hpp"
#include "platform/runtime/engine_system.hpp"
#include "platform/runtime/object.hpp"

namespace platform {
class Component;
class Engine;
class GameObject;
}

namespace platform::kits {

struct AdsSettings;

// Where an ad view sits on screen; the numbers are part of the interface.
enum class AdViewPosition {
    top_left = 0, top_center = 1, top_right = 2,
    centered = 3, center_left = 4, center_right = 5,
    bottom_left = 6, bottom_center = 7, bottom_right = 8,
};

enum class AdErrorCode { no_fill, network_error, network_timeout, invalid_ad_unit_id, internal_error };
// "NoFill", "NetworkError", "NetworkTimeout", "InvalidAdUnitId", "InternalError".
const char* error_code_name(AdErrorCode code);
AdErrorCode parse_error_code(const std::string& name);  // unknown names give internal_error

class AdMediation : public EngineSystem {
public:
    explicit AdMediation(Engine& engine);

    bool is_initialized() const { return initialized_; }
    // Calls `handler` once the service has started (in the next frame if it already has).
    void on_sdk_initialized(const Component* owner, std::function<void()> handler);

    // ---- app-open ads ---------------------------------------------------------------------------
    bool is_app_open_ready(const std::string& unit);
    // Shows the loaded ad of the unit; without one it logs and does nothing.
    void show_app_open(const std::string& unit);
    // Loads an ad for the unit (after start-up, if the service has not started yet).
    void load_app_open(const std::string& unit);
    ServiceEvent<const std::string&> app_open_hidden{"app-open ad hidden"};

    // ---- the medium rectangle -------------------------------------------------------------------
    // Creates (or re-creates) the unit's MRec at a place and starts loading it; it stays hidden
    // until shown.
    void create_mrec(const std::string& unit, AdViewPosition position);
    void show_mrec(const std::string& unit);
    void hide_mrec(const std::string& unit);
    ServiceEvent<const std::string&> mrec_loaded{"MRec loaded"};
    ServiceEvent<const std::string&, AdErrorCode> mrec_load_failed{"MRec load failed"};
    ServiceEvent<const std::string&> mrec_clicked{"MRec clicked"};
    ServiceEvent<const std::string&> mrec_revenue_paid{"MRec revenue paid"};

    // What the service holds (diagnostics and tests).
    enum class LoadState { none, loading, ready, failed };
    struct MRecView {
        AdViewPosition position = AdViewPosition::top_left;
        LoadState state = LoadState::none;
        bool visible = false;
        Ref<GameObject> screen;
    };
    const MRecView* mrec(const std::string& unit) const;
    LoadState app_open_state(const std::string& unit) const;
    bool is_app_open_showing() const;

    void on_input() override;

private:
    struct Timer {
        double due;
        std::function<void()> run;
    };
    AdsSettings& settings() const;
    void after(double seconds, std::function<void()> run);
    void start_up();
    void finish_app_open_load(const std::string& unit);
    void finish_mrec_load(const std::string& unit, int generation);
    void update_mrec_screen(const std::string& unit);

    Engine& engine_;
    bool initialized_ = false;
    std::vector<Timer> timers_;
    struct InitHandler {
        Ref<Component> owner;
        bool owned;
        std::function<void()> handler;
    };
    std::vector<InitHandler> init_handlers_;
    std::vector<std::function<void()>> after_start_;  // work asked for before start-up
    std::map<std::string, LoadState> app_open_;
    Ref<GameObject> app_open_screen_;
    std::map<std::string, MRecView> mrecs_;
    std::map<std::string, int> mrec_generation_;
};

}  // namespace platform::kits
