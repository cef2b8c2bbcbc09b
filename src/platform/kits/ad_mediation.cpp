/*
 * Plays the part of an ad service inside the process: loads end after a configured delay, and the
 * settings decide whether they succeed. Delayed work sits in one timer list that on_input drains,
 * start-up included, and requests made before start-up wait in a second list. An app-open ad is
 * used up by showing it, while a medium rectangle keeps its load state apart from its visible flag
 * and is on screen only when both allow it. Screens come from AdsOverlay and are held by Ref, so
 * they are looked up again before use.
 */
#include "platform/kits/ad_mediation.hpp"

#include <algorithm>

#include "platform/kits/ads_overlay.hpp"
#include "platform/kits/ads_settings.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/services/log.hpp"

namespace platform::kits {

namespace {

// Searched in both directions, by code and by name. A code without a row here would be named
// "InternalError", and its own name would parse as internal_error.
constexpr std::pair<AdErrorCode, const char*> error_names[] = {
    {AdErrorCode::no_fill, "NoFill"},
    {AdErrorCode::network_error, "NetworkError"},
    {AdErrorCode::network_timeout, "NetworkTimeout"},
    {AdErrorCode::invalid_ad_unit_id, "InvalidAdUnitId"},
    {AdErrorCode::internal_error, "InternalError"},
};

// Anchor (and pivot) of each ad-view position in the canvas, by its number.
constexpr Vec2 view_anchors[] = {
    {0, 1}, {0.5f, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0},
};

}  // namespace

const char* error_code_name(AdErrorCode code) {
    for (auto& [c, name] : error_names)
        if (c == code) return name;
    return "InternalError";
}

AdErrorCode parse_error_code(const std::string& name) {
    for (auto& [c, n] : error_names)
        if (name == n) return c;
    return AdErrorCode::internal_error;
}

// Start-up goes through the timer list, so even with a delay of 0 the service is not initialised
// until on_input runs.
AdMediation::AdMediation(Engine& engine) : engine_(engine) {
    log::info("Ad mediation: starting");
    after(settings().sdk_start_delay, [this] { start_up(); });
}

AdsSettings& AdMediation::settings() const { return engine_.system<AdsSettingsSource>().values(); }

// Due times are on the real-time clock. The work runs later from on_input, so it must capture by
// value whatever the caller does not keep alive, as the unit names here are.
void AdMediation::after(double seconds, std::function<void()> run) {
    timers_.push_back({engine_.time().real_time() + seconds, std::move(run)});
}

void AdMediation::on_input() {
    double now = engine_.time().real_time();
    // Due timers in the order they fall due; timers added meanwhile wait for a later frame.
    std::vector<Timer> due;
    // Due timers are moved out before any of them runs, because a callback may call after(), and
    // growing timers_ during this loop would invalidate the iterator.
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    // The stable sort keeps timers with equal due times in the order they were added.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (auto& t : due) engine_.guarded(nullptr, "ad mediation timer", t.run);

    // Comes after the timers, so when start_up runs in this call the waiting handlers are reached
    // in the same frame.
    if (initialized_ && !init_handlers_.empty()) {
        // Taking the list away first means each handler is called once, and one that subscribes
        // again from inside its call waits for the next frame.
        auto handlers = std::move(init_handlers_);
        init_handlers_.clear();
        for (auto& h : handlers)
            if (!h.owned || h.owner) engine_.guarded(h.owner.get(), "ad mediation initialised", h.handler);
    }
}

// The flag has to be set before the waiting work runs: a queued load_app_open calls itself again,
// and would put itself back in after_start_ if the service still looked unstarted.
void AdMediation::start_up() {
    initialized_ = true;
    log::info("Ad mediation: initialised");
    auto waiting = std::move(after_start_);
    after_start_.clear();
    for (auto& work : waiting) work();
}

// Whether an owner was given is stored separately, since an empty Ref alone could mean either no
// owner or one that is gone.
void AdMediation::on_sdk_initialized(const Component* owner, std::function<void()> handler) {
    init_handlers_.push_back({Ref<Component>(const_cast<Component*>(owner)), owner != nullptr, std::move(handler)});
}

// ---- app-open ads -------------------------------------------------------------------------------

bool AdMediation::is_app_open_ready(const std::string& unit) {
    bool ready = app_open_state(unit) == LoadState::ready;
    log::info("Ad mediation: app-open ad for '{}' ready? {}", unit, ready ? "yes" : "no");
    return ready;
}

// Uses find rather than [], so asking about an unknown unit adds no entry.
AdMediation::LoadState AdMediation::app_open_state(const std::string& unit) const {
    auto it = app_open_.find(unit);
    return it == app_open_.end() ? LoadState::none : it->second;
}

bool AdMediation::is_app_open_showing() const {
    GameObject* screen = app_open_screen_.get();
    return screen && screen->active_self();
}

void AdMediation::load_app_open(const std::string& unit) {
    log::info("Ad mediation: loading an app-open ad for '{}'", unit);
    if (!initialized_) {
        after_start_.push_back([this, unit] { load_app_open(unit); });
        return;
    }
    LoadState& state = app_open_[unit];
    // A unit that is loading or ready ignores further requests, so it has one load timer at a
    // time. After a failure or a showing it can be loaded again.
    if (state == LoadState::loading || state == LoadState::ready) return;
    state = LoadState::loading;
    after(settings().load_seconds, [this, unit] { finish_app_open_load(unit); });
}

void AdMediation::finish_app_open_load(const std::string& unit) {
    // The setting is read when the load ends, so a change made during the load time still counts.
    if (settings().app_open_fill) {
        app_open_[unit] = LoadState::ready;
        log::info("Ad mediation: app-open ad for '{}' loaded", unit);
    } else {
        app_open_[unit] = LoadState::failed;
        log::info("Ad mediation: app-open ad for '{}' failed to load: NoFill", unit);
    }
}

void AdMediation::show_app_open(const std::string& unit) {
    // Both refusals come before the state is cleared, so a loaded ad is kept when another one is
    // on screen.
    if (app_open_state(unit) != LoadState::ready) {
        log::warning("Ad mediation: no app-open ad is loaded for '{}'; nothing is shown", unit);
        return;
    }
    if (is_app_open_showing()) {
        log::warning("Ad mediation: an app-open ad is already on screen; '{}' waits", unit);
        return;
    }
    app_open_[unit] = LoadState::none;  // an ad is shown once
    const AdsSettings& s = settings();
    AdScreen& screen = engine_.system<AdsOverlay>().open_full_screen(
        "AppOpen", "Welcome back - advertisement from " + s.advertiser, s.advertiser);
    // A headless run gets a closing time: opened at 10 with 5 seconds, the screen is due to close
    // at 15.
    if (engine_.services().headless()) screen.closes_at = screen.opened_at + s.app_open_seconds;
    screen.on_closed = [this, unit](bool) {
        log::info("Ad mediation: app-open ad for '{}' hidden", unit);
        app_open_hidden.raise(engine_, unit);
    };
    app_open_screen_ = Ref<GameObject>(&screen.game_object());
    log::info("Ad mediation: app-open ad for '{}' shown", unit);
}

// ---- the medium rectangle -----------------------------------------------------------------------

const AdMediation::MRecView* AdMediation::mrec(const std::string& unit) const {
    auto it = mrecs_.find(unit);
    return it == mrecs_.end() ? nullptr : &it->second;
}

void AdMediation::create_mrec(const std::string& unit, AdViewPosition position) {
    log::info("Ad mediation: MRec for '{}' created at position {}", unit, int(position));
    if (auto it = mrecs_.find(unit); it != mrecs_.end())
        if (GameObject* old = it->second.screen.get())
            if (auto* screen = old->get_component<AdScreen>()) screen->take_down();
    MRecView& view = mrecs_[unit];
    // Starting the view afresh also clears `visible`, so a re-created rectangle has to be shown
    // again. The old screen is taken down before this because the reset loses the Ref to it.
    view = MRecView{};
    view.position = position;
    // The count lives outside the view so that the reset above does not restart it. If a unit is
    // created twice, the first load's timer carries 1, finds 2 and stops, leaving the result to
    // the second load.
    int generation = ++mrec_generation_[unit];
    auto begin = [this, unit, generation] {
        auto it = mrecs_.find(unit);
        // Two creations before start-up leave two of these waiting; the older one ends here
        // without starting a timer.
        if (it == mrecs_.end() || mrec_generation_[unit] != generation) return;
        it->second.state = LoadState::loading;
        after(settings().load_seconds, [this, unit, generation] { finish_mrec_load(unit, generation); });
    };
    if (initialized_) begin();
    else after_start_.push_back(begin);
}

void AdMediation::finish_mrec_load(const std::string& unit, int generation) {
    auto it = mrecs_.find(unit);
    if (it == mrecs_.end() || mrec_generation_[unit] != generation) return;
    if (settings().mrec_fill) {
        // Set before the event, so a handler that calls show_mrec finds the ad ready and the
        // screen goes up at once. The update afterwards covers a show asked for during loading.
        it->second.state = LoadState::ready;
        mrec_loaded.raise(engine_, unit);
        update_mrec_screen(unit);
    } else {
        it->second.state = LoadState::failed;
        mrec_load_failed.raise(engine_, unit, parse_error_code(settings().mrec_error));
    }
}

void AdMediation::show_mrec(const std::string& unit) {
    auto it = mrecs_.find(unit);
    if (it == mrecs_.end()) {
        log::warning("Ad mediation: show asked for the MRec of '{}', which has not been created", unit);
        return;
    }
    // The wish is remembered even while the ad is loading; finish_mrec_load then puts the screen
    // up.
    it->second.visible = true;
    update_mrec_screen(unit);
}

void AdMediation::hide_mrec(const std::string& unit) {
    auto it = mrecs_.find(unit);
    if (it == mrecs_.end()) {
        log::warning("Ad mediation: hide asked for the MRec of '{}', which has not been created", unit);
        return;
    }
    it->second.visible = false;
    update_mrec_screen(unit);
}

// Brings the screen into line with the view's state and may be called repeatedly. The unit must
// already have a view, as at() throws otherwise; the callers check this first.
void AdMediation::update_mrec_screen(const std::string& unit) {
    MRecView& view = mrecs_.at(unit);
    bool wanted = view.visible && view.state == LoadState::ready;
    GameObject* up = view.screen.get();
    if (!wanted) {
        if (up)
            if (auto* screen = up->get_component<AdScreen>()) screen->take_down();
        view.screen.reset();
        return;
    }
    // An ad already on screen is left alone, so repeated shows count as one impression. Hiding and
    // showing again opens a new screen and reports another.
    if (up) return;
    Vec2 anchor = view_anchors[std::clamp(int(view.position), 0, 8)];
    AdScreenDesc desc;
    desc.name = "MRec";
    desc.kind = "MRec";
    desc.text = "Advertisement";
    // Using one point for both anchor and pivot keeps the rectangle against its edge: position 7
    // gives (0.5, 0), which puts its bottom centre on the bottom centre of the canvas.
    desc.anchor_min = desc.anchor_max = desc.pivot = anchor;
    desc.size = {600, 500};
    desc.closable = false;
    desc.clickable = true;
    desc.color = Color{0.2f, 0.22f, 0.3f, 1};
    AdScreen& screen = engine_.system<AdsOverlay>().open(desc);
    screen.advertiser = settings().advertiser;
    screen.on_clicked = [this, unit] {
        log::info("Ad mediation: MRec of '{}' clicked", unit);
        mrec_clicked.raise(engine_, unit);
    };
    view.screen = Ref<GameObject>(&screen.game_object());
    // Each time the rectangle comes on screen is one paid impression, reported in the next input
    // phase rather than from inside the call that showed it.
    after(0, [this, unit] { mrec_revenue_paid.raise(engine_, unit); });
}

}  // namespace platform::kits
