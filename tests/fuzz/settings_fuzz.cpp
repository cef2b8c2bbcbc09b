// The settings files of the local ad and analytics services, read into their settings records.
#include "fuzz_input.hpp"
#include "platform/kits/ads_settings.hpp"
#include "platform/kits/analytics_sdk.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::as_text(data, size);
    // Faults are logged and the defaults kept: nothing may be thrown.
    platform::kits::AdsSettings ads;
    platform::kits::apply_settings_text(text, "ads.json", platform::kits::setting_slots(ads));
    platform::kits::AnalyticsSettings analytics;
    platform::kits::apply_settings_text(text, "analytics_settings.json",
                                        platform::kits::analytics_setting_slots(analytics));
    return 0;
}
