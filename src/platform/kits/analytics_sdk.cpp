/*
 * Records progression events in memory and, when the engine has a data folder, as lines in a file,
 * and answers tracking questions with a configured reply after a delay. A question waits in
 * `pending_` until on_input() finds its due time reached and calls the listener. Settings are
 * loaded on construction, and both the settings file and the reflected type at the end reach them
 * through the same slot list. Neither questions nor events require initialize() to have run.
 */
#include "platform/kits/analytics_sdk.hpp"

#include <chrono>
#include <ctime>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/kits/ads_settings.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::kits {

// The slots point into `s`, so they can be used only while that record lives. Each slot sets just
// the pointer that matches its kind and leaves the others null.
std::vector<SettingSlot> analytics_setting_slots(AnalyticsSettings& s) {
    return {
        SettingSlot{"tracking_answer", SettingSlot::Kind::text, nullptr, nullptr, &s.tracking_answer,
                    {"not_determined", "restricted", "denied", "authorized"}},
        SettingSlot{"tracking_answer_seconds", SettingSlot::Kind::number, nullptr, &s.tracking_answer_seconds, nullptr, {}},
    };
}

namespace {

std::string utc_now() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 126 and 11 print as 2026-12.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

}  // namespace

const char* progression_status_name(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::start: return "start";
        case ProgressionStatus::complete: return "complete";
        case ProgressionStatus::fail: return "fail";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "start";
}

TrackingStatus parse_tracking_status(const std::string& name) {
    if (name == "authorized") return TrackingStatus::authorized;
    if (name == "denied") return TrackingStatus::denied;
    if (name == "restricted") return TrackingStatus::restricted;
    return TrackingStatus::not_determined;
}

AnalyticsSdk::AnalyticsSdk(Engine& engine) : engine_(engine) { reload_settings(); }

void AnalyticsSdk::reload_settings() {
    // Starting from a fresh record sends keys absent from the file back to their defaults instead
    // of keeping earlier values.
    settings_ = AnalyticsSettings{};
    const auto& dir = engine_.services().data_dir();
    if (!dir.empty()) apply_settings_file(dir / analytics_settings_file_name, analytics_setting_slots(settings_));
}

void AnalyticsSdk::initialize() {
    // Counted before the early return, so repeated calls show up in initialize_calls().
    ++initialize_calls_;
    if (initialized_) {
        log::debug("Analytics: already initialised");
        return;
    }
    initialized_ = true;
    log::info("Analytics: initialised");
}

void AnalyticsSdk::request_tracking_authorization(Component& owner, TrackingAuthorizationListener& listener) {
    log::info("Analytics: asking for tracking authorisation");
    // The due time is fixed here: asked at 10.0 with a delay of 0.5, the answer falls due at 10.5
    // even if the delay setting changes meanwhile. Questions are not merged, so asking twice
    // brings two answers.
    pending_.push_back({engine_.time().real_time() + settings_.tracking_answer_seconds, Ref<Component>(&owner), &listener});
}

void AnalyticsSdk::on_input() {
    if (pending_.empty()) return;
    double now = engine_.time().real_time();
    // Due questions leave `pending_` before any listener runs. A listener may ask again, and that
    // push into `pending_` would otherwise invalidate the loop.
    std::vector<PendingAnswer> due;
    std::erase_if(pending_, [&](PendingAnswer& p) {
        // The small tolerance lets a question through when rounding puts its due time a hair past
        // `now`.
        if (p.due > now + 1e-9) return false;
        due.push_back(p);
        return true;
    });
    // Read at delivery, so an answer changed while the question waited still counts.
    TrackingStatus answer = parse_tracking_status(settings_.tracking_answer);
    for (auto& p : due) {
        // The listener is a bare pointer into the owner, so the owner must be found alive before
        // it is touched.
        Component* owner = p.owner.get();
        if (!owner) continue;  // the asker is gone
        log::info("Analytics: tracking authorisation answer: {}", settings_.tracking_answer);
        engine_.guarded(owner, "tracking authorisation answer", [&] {
            switch (answer) {
                case TrackingStatus::not_determined: p.listener->tracking_not_determined(); break;
                case TrackingStatus::restricted: p.listener->tracking_restricted(); break;
                case TrackingStatus::denied: p.listener->tracking_denied(); break;
                case TrackingStatus::authorized: p.listener->tracking_authorized(); break;
            }
        });
    }
}

std::filesystem::path AnalyticsSdk::events_file() const {
    const auto& dir = engine_.services().data_dir();
    // An empty path tells send_progression_event() that there is nowhere to write.
    return dir.empty() ? std::filesystem::path{} : dir / analytics_events_file_name;
}

void AnalyticsSdk::send_progression_event(ProgressionStatus status, const std::string& text) {
    if (!initialized_ && !warned_uninitialized_) {
        log::warning("Analytics: an event was sent before the analytics service was initialised; it is written anyway");
        warned_uninitialized_ = true;
    }
    ProgressionEvent event{status, text, engine_.time().real_time(), false};
    nlohmann::json line = {{"time", utc_now()},
                           {"session_time", event.session_time},
                           {"status", progression_status_name(status)},
                           {"text", text}};
    auto file = events_file();
    if (file.empty()) {
        log::warning("Analytics: no data folder; the event '{}' is kept in memory only", text);
    } else {
        std::error_code ec;
        // The error-code form does not throw. A folder that could not be made shows up below as a
        // stream that failed to open.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::app);
        out << line.dump() << '\n';
        // Flushed before the check, because a buffered line could still fail to reach the file
        // after `written` was set.
        out.flush();
        if (out) event.written = true;
        else log::error("Analytics: could not append to {}; the event '{}' is kept in memory only", file.string(), text);
    }
    log::info("Analytics: progression {} \"{}\"", progression_status_name(status), text);
    events_.push_back(std::move(event));
}

}  // namespace platform::kits

namespace {
platform::kits::AnalyticsSettings& running_analytics_settings() {
    if (!platform::Engine::has_current()) throw platform::FieldError("no engine is running");
    return platform::Engine::current().system<platform::kits::AnalyticsSdk>().settings();
}
}  // namespace

using platform::kits::AnalyticsSettings;
AXESTORM_REGISTER_TYPE_NAMED(AnalyticsSettings, "AnalyticsSettings") {
    // `shape` only supplies the list of slots; the lambda looks up the running engine's settings,
    // so registration needs no engine.
    AnalyticsSettings shape;
    for (auto& field : platform::kits::settings_fields(platform::kits::analytics_setting_slots(shape),
                                                       [] { return platform::kits::analytics_setting_slots(running_analytics_settings()); }))
        type.add_field(std::move(field));
}
