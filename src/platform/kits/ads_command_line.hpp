// Ad and analytics settings given on the command line, one "key=value" per argument (for
// example interstitial_fill=false, rewarded_seconds=5, tracking_answer=denied). They apply over
// the data folder's settings files.
#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace platform::kits {

// Sets one ad or analytics setting of the engine; returns what is wrong, or an empty text.
std::string apply_service_setting(Engine& engine, const std::string& assignment);

}  // namespace platform::kits
