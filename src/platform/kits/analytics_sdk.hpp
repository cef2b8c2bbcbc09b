// The analytics service: start-up, the tracking-authorisation question and progression events.
// Each event is appended as one JSON line to `<data dir>/analytics.jsonl`:
//
//   {"time":"2026-12-23T01:02:03Z","session_time":12.5,"status":"start","text":"Level Start : 3"}
//
// (`time` is the wall clock in UTC, `session_time` the engine's real seconds since start). The
// tracking answer comes from `<data dir>/analytics_settings.json` ({"tracking_answer":
// "authorized"|"denied"|"restricted"|"not_determined", "tracking_answer_seconds": 0.5}; a missing
// file means these defaults) after that many real seconds, in the input phase of a frame.
// Scenarios change the settings through the registered type "AnalyticsSettings".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/engine_system.hpp"
#include "platform/runtime/object.hpp"

namespace platform {
class Component;
class Engine;
}

namespace platform::kits {

enum class ProgressionStatus { start, complete, fail };
const char* progression_status_name(ProgressionStatus status);  // "start", "complete", "fail"

enum class TrackingStatus { not_determined, restricted, denied, authorized };

// Told the user's answer to the tracking question, once, through the callback of that answer.
class TrackingAuthorizationListener {
public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void tracking_not_determined() = 0;
    virtual void tracking_restricted() = 0;
    virtual void tracking_denied() = 0;
    virtual void tracking_authorized() = 0;
};

struct AnalyticsSettings {
    std::string tracking_answer = "authorized";
    double tracking_answer_seconds = 0.5;
};

struct SettingSlot;
std::vector<SettingSlot> analytics_setting_slots(AnalyticsSettings& settings);

inline constexpr const char* analytics_events_file_name = "analytics.jsonl";
inline constexpr const char* analytics_settings_file_name = "analytics_settings.json";

struct ProgressionEvent {
    ProgressionStatus status;
    std::string text;
    double session_time;
    bool written;  // reached the events file
};

class AnalyticsSdk : public EngineSystem {
public:
    explicit AnalyticsSdk(Engine& engine);

    // Starts the service; later calls are counted and change nothing.
    void initialize();
    bool is_initialized() const { return initialized_; }
    int initialize_calls() const { return initialize_calls_; }

    // Asks the tracking question; `listener` (part of `owner`) hears the answer unless `owner`
    // is gone by then.
    void request_tracking_authorization(Component& owner, TrackingAuthorizationListener& listener);

    // Appends one event to the events file. Events sent before initialize() are still written,
    // with a warning, so nothing is lost.
    void send_progression_event(ProgressionStatus status, const std::string& text);
    const std::vector<ProgressionEvent>& events() const { return events_; }
    std::filesystem::path events_file() const;

    AnalyticsSettings& settings() { return settings_; }
    void reload_settings();

    void on_input() override;

private:
    struct PendingAnswer {
        double due;
        Ref<Component> owner;
        TrackingAuthorizationListener* listener;
    };
    Engine& engine_;
    AnalyticsSettings settings_;
    bool initialized_ = false;
    int initialize_calls_ = 0;
    bool warned_uninitialized_ = false;
    std::vector<PendingAnswer> pending_;
    std::vector<ProgressionEvent> events_;
};

TrackingStatus parse_tracking_status(const std::string& name);  // unknown names: not_determined

}  // namespace platform::kits
