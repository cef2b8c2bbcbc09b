// How the local ad services answer: fill or no fill per kind, whether a rewarded video is watched
// to the end, how long each ad stays up and how long the mediation service takes to start.
//
// The values come from `<data dir>/ads.json` (a JSON object of the keys below; a missing file
// means the defaults; a bad file or key is reported with file and key, and the defaults stand for
// what could not be read). Scenarios and tests change them through the registered type
// "AdsSettings", whose static fields are the settings of the running engine.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/engine_system.hpp"
#include "platform/runtime/reflection.hpp"

namespace platform {
class Engine;
}

namespace platform::kits {

struct AdsSettings {
    bool banner_fill = true;
    bool interstitial_fill = true;
    bool rewarded_fill = true;
    bool rewarded_watched = true;      // headless viewers watch rewarded videos to the end
    bool app_open_fill = true;
    bool mrec_fill = true;
    std::string mrec_error = "NoFill";  // error code a failed MRec load reports
    std::string advertiser = "house";   // the advertiser name handed to close handlers
    double interstitial_seconds = 1.0;  // headless: how long an interstitial stays up
    double app_open_seconds = 1.0;      // headless: how long an app-open ad stays up
    double rewarded_seconds = 3.0;      // length of a rewarded video (its countdown)
    double rewarded_closed_after = 1.0; // headless: when a viewer who does not watch closes it
    double sdk_start_delay = 0.5;       // mediation service start-up, real seconds
    double load_seconds = 0.5;          // loading an app-open ad or the MRec, real seconds
};

// One named setting inside a settings record, for reading files and for reflection.
struct SettingSlot {
    enum class Kind { boolean, number, text };
    std::string name;
    Kind kind;
    bool* flag = nullptr;
    double* number = nullptr;
    std::string* text = nullptr;
    std::vector<std::string> choices;  // allowed texts; empty: any
};

std::vector<SettingSlot> setting_slots(AdsSettings& settings);

// Applies the keys of a JSON settings file to `slots`. A missing file changes nothing; faults are
// logged as errors naming the file (and the key) and leave the affected values as they were.
// Returns false when the file exists but had faults.
bool apply_settings_file(const std::filesystem::path& file, const std::vector<SettingSlot>& slots);
// The same for text already read (tests); `file` only names it in messages.
bool apply_settings_text(const std::string& text, const std::string& file, const std::vector<SettingSlot>& slots);

// Sets one slot from "key=value" text (a command-line argument): true/false for switches, a
// number of seconds, or text. Returns what is wrong, or an empty text when it was set.
std::string apply_setting_assignment(const std::vector<SettingSlot>& slots, const std::string& assignment);

// Static reflection fields, one per slot of `shape`, that read and write the slots `current`
// returns (the running engine's settings), with the same checks as files.
std::vector<FieldInfo> settings_fields(const std::vector<SettingSlot>& shape,
                                       std::function<std::vector<SettingSlot>()> current);

inline constexpr const char* ads_settings_file_name = "ads.json";

// The settings of one engine, read from its data folder when first used.
class AdsSettingsSource : public EngineSystem {
public:
    explicit AdsSettingsSource(Engine& engine);

    AdsSettings& values() { return values_; }
    const AdsSettings& values() const { return values_; }
    // Back to the defaults, then the data folder's file again.
    void reload();

private:
    Engine& engine_;
    AdsSettings values_;
};

}  // namespace platform::kits
