/*
 * Starts analytics and turns level numbers into progression events. Every report goes straight to
 * the service, and nothing about a level is kept here.
 */
#include "game/ads/AnalyticsManager.hpp"

#include <fmt/format.h>

#include "platform/kits/analytics_sdk.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

using platform::kits::AnalyticsSdk;
using platform::kits::ProgressionStatus;

void AnalyticsManager::start() {
    // There is no check for an earlier manager: a later one simply takes over the reference, and
    // the earlier one goes on working.
    _instance = this;
    engine().system<AnalyticsSdk>().initialize();
}

// The number is placed in the text as given, so level 3 is sent as "Level Start : 3". Changing the
// wording, even the space before the colon, would split a level's events from those already
// collected.
void AnalyticsManager::StartLevel(int levelno) {
    engine().system<AnalyticsSdk>().send_progression_event(ProgressionStatus::start, fmt::format("Level Start : {}", levelno));
}

void AnalyticsManager::FailedLevel(int levelno) {
    engine().system<AnalyticsSdk>().send_progression_event(ProgressionStatus::fail, fmt::format("Level Failed : {}", levelno));
}

void AnalyticsManager::CompletedLevel(int levelno) {
    engine().system<AnalyticsSdk>().send_progression_event(ProgressionStatus::complete,
                                                           fmt::format("Level Complete : {}", levelno));
}

AXESTORM_REGISTER_COMPONENT(AnalyticsManager) {
    type.static_field("_instance", &AnalyticsManager::_instance)
        .method("StartLevel", &AnalyticsManager::StartLevel)
        .method("FailedLevel", &AnalyticsManager::FailedLevel)
        .method("CompletedLevel", &AnalyticsManager::CompletedLevel);
}
