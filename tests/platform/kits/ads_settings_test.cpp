/*
 * Checks where the ad settings come from and which source wins: built-in defaults, then ads.json,
 * then command-line assignments, with static reflected fields as another way to read and write
 * them. Each test writes its file first, because the engine and its settings are made on first
 * use. A bad value must be reported and leave the setting it names as it was, without spoiling the
 * other keys.
 */
#include <gmock/gmock.h>

#include "ads_test_support.hpp"
#include "platform/kits/ads_command_line.hpp"
#include "platform/kits/ads_settings.hpp"
#include "platform/kits/analytics_sdk.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/whole_file.hpp"

using namespace platform;
using platform::kits::AdsSettings;
using platform::kits::AdsSettingsSource;

namespace {

struct AdsSettingsTest : ads_test::ServiceTest {
    // The first call creates the engine, so ads.json has to be written before it.
    const AdsSettings& settings() { return engine().system<AdsSettingsSource>().values(); }
};

// A missing file is normal and must leave no trace in the log, unlike a broken one.
TEST_F(AdsSettingsTest, MissingFileMeansDefaults) {
    const AdsSettings& s = settings();
    EXPECT_TRUE(s.interstitial_fill && s.rewarded_fill && s.rewarded_watched && s.banner_fill);
    EXPECT_EQ(s.mrec_error, "NoFill");
    EXPECT_EQ(log_count("ads.json"), 0u);
}

// Keys absent from the file, such as rewarded_fill, keep their defaults, so a file need only list
// what it changes.
TEST_F(AdsSettingsTest, FileValuesReplaceDefaultsKeyByKey) {
    write("ads.json", R"({"interstitial_fill": false, "rewarded_watched": false, "interstitial_seconds": 2.5,
                          "mrec_error": "NetworkTimeout", "advertiser": "local test"})");
    const AdsSettings& s = settings();
    EXPECT_FALSE(s.interstitial_fill);
    EXPECT_FALSE(s.rewarded_watched);
    EXPECT_TRUE(s.rewarded_fill);
    EXPECT_DOUBLE_EQ(s.interstitial_seconds, 2.5);
    EXPECT_EQ(s.mrec_error, "NetworkTimeout");
    EXPECT_EQ(s.advertiser, "local test");
}

struct BadFile {
    const char* text;
    const char* reported;  // what the error line must say besides the file name
};

class AdsSettingsBadFile : public AdsSettingsTest, public ::testing::WithParamInterface<BadFile> {};

// One and the same error line has to hold both the full path and the fault, so two separate lines
// with one part each would not do.
TEST_P(AdsSettingsBadFile, IsReportedWithFileAndKeyAndKeepsDefaults) {
    write("ads.json", GetParam().text);
    const AdsSettings& s = settings();
    EXPECT_TRUE(s.interstitial_fill);
    EXPECT_DOUBLE_EQ(s.interstitial_seconds, AdsSettings{}.interstitial_seconds);
    EXPECT_EQ(s.mrec_error, "NoFill");
    auto lines = log::since(log_start);
    bool found = std::any_of(lines.begin(), lines.end(), [&](const log::Entry& e) {
        return e.level == log::Level::error && e.text.find((data_dir / "ads.json").string()) != std::string::npos &&
               e.text.find(GetParam().reported) != std::string::npos;
    });
    EXPECT_TRUE(found) << "no error naming the file and " << GetParam().reported;
}

// The faults in turn: broken JSON, a top level that is no object, a wrong type, a negative time, a
// name outside the known set and a misspelt key. The misspelt key carries false, so
// interstitial_fill staying true shows that it was not matched loosely.
INSTANTIATE_TEST_SUITE_P(
    Faults, AdsSettingsBadFile,
    ::testing::Values(BadFile{"{\"interstitial_fill\": tru", "line 1"},
                      BadFile{"[1, 2]", "JSON object"},
                      BadFile{R"({"interstitial_fill": "no"})", "'interstitial_fill'"},
                      BadFile{R"({"interstitial_seconds": -1})", "'interstitial_seconds'"},
                      BadFile{R"({"mrec_error": "Bored"})", "'mrec_error'"},
                      BadFile{R"({"interstitial_fil": false})", "unknown setting 'interstitial_fil'"}));

TEST_F(AdsSettingsTest, AFileAboveTheJsonCapIsReportedAndKeepsDefaults) {
    write("ads.json", R"({"interstitial_fill": false})");
    // Growing the file by resizing pads it with zero bytes to one byte above the cap. The log text
    // then shows that it was refused for its size and not for its content.
    std::filesystem::resize_file(data_dir / "ads.json", json_file_cap + 1);  // sparse, nothing on disk
    EXPECT_TRUE(settings().interstitial_fill);
    EXPECT_EQ(log_count((data_dir / "ads.json").string() + ": larger than the 64 MiB"), 1u);
}

// "soon" is not a number, so load_seconds keeps its default while the key beside it still applies.
TEST_F(AdsSettingsTest, GoodKeysOfAFileWithABadOneStillApply) {
    write("ads.json", R"({"rewarded_fill": false, "load_seconds": "soon"})");
    EXPECT_FALSE(settings().rewarded_fill);
    EXPECT_DOUBLE_EQ(settings().load_seconds, AdsSettings{}.load_seconds);
}

TEST_F(AdsSettingsTest, StaticFieldsReadAndWriteTheRunningEnginesSettings) {
    // The static fields act on the running engine, so one has to exist before they are used.
    engine();
    const TypeInfo* type = TypeRegistry::instance().find("AdsSettings");
    ASSERT_NE(type, nullptr);
    const FieldInfo* fill = type->find_field("interstitial_fill");
    ASSERT_TRUE(fill && fill->is_static);
    // Static fields need no instance, hence the null object. The write must show up in the
    // settings the engine itself uses.
    fill->set(nullptr, Value(false));
    EXPECT_FALSE(settings().interstitial_fill);
    EXPECT_EQ(fill->get(nullptr), Value(false));
    const FieldInfo* seconds = type->find_field("rewarded_seconds");
    // A whole number is accepted for a fractional setting and stored as 7.0.
    seconds->set(nullptr, Value(std::int64_t{7}));
    EXPECT_DOUBLE_EQ(settings().rewarded_seconds, 7.0);
    // Range and name checks hold here as they do for the file, but a bad value throws instead of
    // being logged.
    EXPECT_THROW(seconds->set(nullptr, Value(-2.0)), FieldError);
    EXPECT_THROW(type->find_field("mrec_error")->set(nullptr, Value("Bored")), FieldError);
}

}  // namespace

namespace {

// An empty result means the assignment was applied; otherwise the result is the error text. One
// entry point serves both services: tracking_answer ends up in the analytics settings, the others
// in the ad settings.
TEST_F(AdsSettingsTest, CommandLineAssignmentsSetAdAndAnalyticsSettings) {
    write("ads.json", R"({"rewarded_seconds": 9})");
    EXPECT_EQ(kits::apply_service_setting(engine(), "interstitial_fill=false"), "");
    EXPECT_EQ(kits::apply_service_setting(engine(), "rewarded_seconds=2.5"), "");
    EXPECT_EQ(kits::apply_service_setting(engine(), "advertiser=local"), "");
    EXPECT_EQ(kits::apply_service_setting(engine(), "tracking_answer=denied"), "");
    EXPECT_FALSE(settings().interstitial_fill);
    EXPECT_DOUBLE_EQ(settings().rewarded_seconds, 2.5) << "the command line goes over the file";
    EXPECT_EQ(settings().advertiser, "local");
    EXPECT_EQ(engine().system<kits::AnalyticsSdk>().settings().tracking_answer, "denied");

    // Each of these fails in its own way: a bad value for a known key, an unknown key, no equals
    // sign, or no key at all. The checks after the loop show that the refused assignments left the
    // earlier values alone.
    for (const char* bad : {"interstitial_fill=maybe", "rewarded_seconds=soon", "rewarded_seconds=-1",
                            "tracking_answer=perhaps", "volume=3", "interstitial_fill", "=true"})
        EXPECT_NE(kits::apply_service_setting(engine(), bad), "") << bad;
    EXPECT_FALSE(settings().interstitial_fill);
    EXPECT_DOUBLE_EQ(settings().rewarded_seconds, 2.5);
}

}  // namespace
