/*
 * Routes one command-line assignment to the ad settings if its key is one of theirs, otherwise to
 * the analytics settings.
 */
#include "platform/kits/ads_command_line.hpp"

#include <algorithm>

#include "platform/kits/ads_settings.hpp"
#include "platform/kits/analytics_sdk.hpp"
#include "platform/runtime/engine.hpp"

namespace platform::kits {

std::string apply_service_setting(Engine& engine, const std::string& assignment) {
    std::string key = assignment.substr(0, assignment.find('='));
    auto ads = setting_slots(engine.system<AdsSettingsSource>().values());
    bool is_ads = std::any_of(ads.begin(), ads.end(), [&](const SettingSlot& s) { return s.name == key; });
    if (is_ads) return apply_setting_assignment(ads, assignment);
    std::string fault = apply_setting_assignment(analytics_setting_slots(engine.system<AnalyticsSdk>().settings()), assignment);
    // The prefix test relies on the wording apply_setting_assignment uses; other faults, such as a
    // missing '=', pass through unchanged.
    if (fault.rfind("unknown setting", 0) == 0) return "unknown ad or analytics setting '" + key + "'";
    return fault;
}

}  // namespace platform::kits
