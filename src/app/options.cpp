#include "app/options.hpp"

#include <charconv>

#include <fmt/format.h>

namespace app {

namespace {

template <class T> T parse_number(const std::string& option, const std::string& text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError(fmt::format("{}: '{}' is not a valid number", option, text));
    return value;
}

}  // namespace

std::string usage_text() {
    return R"(Usage: axestorm [options]              play in a window (headless demo without a display)
       axestorm --headless [options]   run the game without a window at a fixed frame time
       axestorm --scenario FILE [options]  run a scenario file headless; exit 1 if any expectation fails
       axestorm prefs dump|get KEY|set KEY int|float|string VALUE|reset
                                       read and edit the preferences store

Options:
  --data-dir DIR         folder of the preferences store and analytics (default $XDG_DATA_HOME/axestorm)
  --seed N               seed of the game's random draws (default 1)
  --dev-build            run as a development build (development starting balance)
  --platform NAME        runtime platform: android (default), iphone or desktop
  --today MM/dd/yyyy     the local date the game sees
  --frames N             headless: stop after N frames
  --seconds S            headless: stop after S seconds of frame time (default 10 without --frames)
  --screenshot FILE      write the rendered frame as PNG (with --frames N: after N frames)
  --ad-setting KEY=VALUE how the local ad and analytics services answer, for example
                         interstitial_fill=false, rewarded_watched=false, tracking_answer=denied
                         (repeatable; over <data-dir>/ads.json and analytics_settings.json)
  --level N              start the level scene directly at level N (play-testing)
  --character C          with --level: play character C
  --log-level LEVEL      print log lines from LEVEL up: debug, info (default), warning, error
  --help                 show this text
)";
}

Options parse_options(const std::vector<std::string>& args) {
    Options options;
    auto value_of = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "prefs" && i == 0) {
            options.mode = Mode::prefs;
            options.prefs_args.assign(args.begin() + 1, args.end());
            // Common options may follow the subcommand's own words.
            std::vector<std::string> rest;
            for (std::size_t j = 0; j < options.prefs_args.size(); ++j) {
                if (options.prefs_args[j] == "--data-dir") {
                    if (j + 1 >= options.prefs_args.size()) throw UsageError("--data-dir needs a value");
                    options.data_dir = options.prefs_args[++j];
                } else {
                    rest.push_back(options.prefs_args[j]);
                }
            }
            options.prefs_args = rest;
            return options;
        }
        if (a == "--help" || a == "-h") options.mode = Mode::help;
        else if (a == "--headless") options.mode = options.mode == Mode::help ? Mode::help : Mode::headless;
        else if (a == "--scenario") {
            options.scenario = value_of(i);
            if (options.mode != Mode::help) options.mode = Mode::scenario;
        } else if (a == "--data-dir") options.data_dir = value_of(i);
        else if (a == "--seed") options.seed = parse_number<std::uint64_t>(a, value_of(i));
        else if (a == "--dev-build") options.dev_build = true;
        else if (a == "--platform") {
            try {
                options.platform = platform::parse_runtime_platform(value_of(i));
            } catch (const std::invalid_argument& e) {
                throw UsageError(std::string("--platform: ") + e.what());
            }
        } else if (a == "--today") {
            options.today = value_of(i);
            if (!platform::is_valid_date(options.today))
                throw UsageError("--today: '" + options.today + "' is not a date in the form MM/dd/yyyy");
        } else if (a == "--frames") {
            int frames = parse_number<int>(a, value_of(i));
            if (frames < 0) throw UsageError("--frames must not be negative");
            options.frames = frames;
        } else if (a == "--seconds") {
            double seconds = parse_number<double>(a, value_of(i));
            if (!(seconds >= 0)) throw UsageError("--seconds must not be negative");
            options.seconds = seconds;
        } else if (a == "--ad-setting") {
            const std::string& assignment = value_of(i);
            if (assignment.find('=') == std::string::npos)
                throw UsageError("--ad-setting: '" + assignment + "' is not KEY=VALUE");
            options.ad_settings.push_back(assignment);
        } else if (a == "--log-level") {
            options.log_level = value_of(i);
            if (options.log_level != "debug" && options.log_level != "info" && options.log_level != "warning" &&
                options.log_level != "error")
                throw UsageError("--log-level: '" + options.log_level + "' is not debug, info, warning or error");
        } else if (a == "--screenshot") options.screenshot = value_of(i);
        else if (a == "--level") {
            int level = parse_number<int>(a, value_of(i));
            if (level < 1) throw UsageError("--level must be 1 or more");
            options.level = level;
        } else if (a == "--character") {
            int character = parse_number<int>(a, value_of(i));
            if (character < 1) throw UsageError("--character must be 1 or more");
            options.character = character;
        } else throw UsageError("unknown option '" + a + "'");
    }
    if (options.character && !options.level) throw UsageError("--character needs --level");
    return options;
}

}  // namespace app
