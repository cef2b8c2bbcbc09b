// The scenario runner: reads the file, sets up an engine in a data folder of its own (unless
// --data-dir names one), listens to the log, and runs the steps. The steps, conditions and value
// reading live in scenario_steps.cpp, scenario_conditions.cpp and scenario_values.cpp.
#include "app/scenario_runner.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "app/game_setup.hpp"
#include "app/scenario_run.hpp"
#include "platform/prefs/prefs_store.hpp"
#include "platform/runtime/json_file.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"

namespace app {

namespace {

using scenario::json;
using scenario::Spec;
using scenario::StepError;

// A data folder made for one run and removed after it, so that a scenario never reads or
// clears the player's own preferences.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "axestorm-scenario-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary data folder could be made in " + pattern);
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Feeds the log to the watch from the first line the process wrote until the run ends. The
// listener shares the watch: a loading thread may still be inside it as the run ends.
class LogListener {
public:
    explicit LogListener(std::shared_ptr<scenario::LogWatch> watch) {
        id_ = platform::log::add_listener([watch](const platform::log::Entry& e) { watch->see(e.text); });
        // Lines up to here came before the listener; later ones reach it and not this loop.
        std::uint64_t before = platform::log::last_sequence();
        for (const auto& entry : platform::log::recent())
            if (entry.sequence <= before) watch->see(entry.text);
    }
    ~LogListener() { platform::log::remove_listener(id_); }
    LogListener(const LogListener&) = delete;
    LogListener& operator=(const LogListener&) = delete;

private:
    int id_ = 0;
};

constexpr const char* setup_keys[] = {"scene",     "seed",  "dev_build", "platform",  "today",  "frame_time",
                                      "load_step", "prefs", "keep_prefs", "game_data", "statics"};

// What setup asks of the run beyond the engine's options.
struct Setup {
    double frame_time = 1.0 / 60.0;
    std::optional<float> load_step;
    bool keep_prefs = false;
    std::optional<std::string> scene;
};

// Checks every setup key before the engine is made, and puts the values that shape the engine
// itself into `options`. The records (prefs, game_data, statics) are only checked for shape here:
// their values are written once the engine exists.
Setup read_setup(const Spec& setup, Options& options) {
    for (const auto& [key, value] : setup.raw().items())
        if (std::find(std::begin(setup_keys), std::end(setup_keys), key) == std::end(setup_keys))
            throw StepError(fmt::format("setup: unknown key \"{}\"", key));
    if (setup.has("seed")) options.seed = std::uint64_t(setup.whole("seed", 0, std::numeric_limits<long long>::max()));
    if (setup.has("dev_build")) options.dev_build = setup.flag("dev_build");
    if (setup.has("platform")) {
        try {
            options.platform = platform::parse_runtime_platform(setup.text("platform"));
        } catch (const std::invalid_argument& e) {
            setup.fault("platform", e.what());
        }
    }
    if (setup.has("today")) {
        options.today = setup.text("today");
        if (!platform::is_valid_date(options.today)) setup.fault("today", "not a date MM/dd/yyyy: " + options.today);
    }
    Setup plan;
    plan.frame_time = setup.number("frame_time", 0.001, 1.0, plan.frame_time);
    if (setup.has("load_step")) plan.load_step = float(setup.number("load_step", 1e-6, 1.0));
    plan.keep_prefs = setup.flag("keep_prefs", false);
    for (const char* key : {"prefs", "game_data", "statics"})
        if (setup.has(key)) setup.record(key);
    if (setup.has("statics"))
        for (const auto& [type, fields] : setup.at("statics").items())
            if (!fields.is_object()) throw StepError(fmt::format("setup.statics \"{}\" needs a JSON object", type));
    plan.scene = setup.optional_text("scene");
    return plan;
}

json read_json(const std::filesystem::path& file) {
    try {
        return platform::read_json_file(file);
    } catch (const platform::JsonFileError& e) {
        // The caller names the file.
        std::string message = e.what();
        std::string prefix = file.string() + ": ";
        throw StepError(message.starts_with(prefix) ? message.substr(prefix.size()) : message);
    }
}

}  // namespace

ScenarioResult run_scenario(const std::filesystem::path& file, const Options& given, std::ostream& out) {
    ScenarioResult not_started;
    auto refuse = [&](const std::string& message) {
        std::string line = fmt::format("{}: {}", file.string(), message);
        out << "FAILED " << line << "\n";
        not_started.failures.push_back(line);
        not_started.aborted = true;
        return not_started;
    };
    json scenario;
    json setup_json = json::object();
    Options options = given;
    Setup plan;
    try {
        scenario = read_json(file);
        if (!scenario.is_object() || !scenario.contains("steps") || !scenario["steps"].is_array())
            throw StepError("a scenario needs a \"steps\" array");
        if (scenario.contains("setup")) setup_json = scenario["setup"];
        plan = read_setup(Spec(setup_json, "setup"), options);
    } catch (const std::exception& e) {
        return refuse(e.what());
    }

    std::optional<TemporaryFolder> own_data;
    if (options.data_dir.empty()) {
        try {
            own_data.emplace();
        } catch (const std::exception& e) {
            return refuse(e.what());
        }
        options.data_dir = own_data->path();
    }

    auto watch = std::make_shared<scenario::LogWatch>(scenario::log_texts(scenario));
    LogListener listener(watch);
    std::unique_ptr<platform::Engine> engine;
    try {
        engine = make_engine(options, true);
    } catch (const std::exception& e) {
        return refuse(std::string("the game cannot start: ") + e.what());
    }
    scenario::Runner runner{*engine, file, out, *watch};
    runner.frame_time = plan.frame_time;

    try {
        if (plan.load_step) engine->scenes().set_fixed_progress_step(*plan.load_step);
        // A scenario starts from an empty store unless it asks to keep what is there.
        if (!plan.keep_prefs) engine->prefs().delete_all();
        if (setup_json.contains("prefs"))
            for (const auto& [key, value] : setup_json["prefs"].items()) runner.write_pref(key, value);
        if (setup_json.contains("game_data"))
            for (const auto& [field, value] : setup_json["game_data"].items()) runner.write_static("GameData", field, value);
        if (setup_json.contains("statics"))
            for (const auto& [type, fields] : setup_json["statics"].items())
                for (const auto& [field, value] : fields.items()) runner.write_static(type, field, value);
        std::string scene = plan.scene ? *plan.scene : engine->scenes().build_list().front();
        if (!engine->scenes().load_now(scene)) throw StepError("the scene '" + scene + "' could not be loaded");
    } catch (const std::exception& e) {
        runner.fail("setup", e.what());
        runner.result.aborted = true;
        return runner.result;
    }

    const json& steps = scenario["steps"];
    for (std::size_t i = 0; i < steps.size() && !runner.result.aborted; ++i) runner.run_step(steps[i], i);
    ScenarioResult result = runner.result;
    out << fmt::format("{}: {} steps, {} failed\n", file.filename().string(), result.steps_run, result.failures.size());
    return result;
}

}  // namespace app
