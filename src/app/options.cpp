// The command line: CLI11 splits it into options, flags and the prefs subcommand; the values are
// then checked here, so that every fault reads the same way and names the option and the value.
#include "app/options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "platform/runtime/assets.hpp"

namespace app {

namespace {

// Turns argument strings into an Options value, or throws UsageError for the first fault it meets.
// parse_options sets aside what follows "--", has CLI11 sort the rest into raw strings, and then
// reads them through ValueOption and the converters, which check form and range. The order decides
// which fault is reported: help returns before unknown words are looked at, and those are refused
// before any value is converted. Options that are not given keep the defaults of the Options
// struct.
bool is_whole_number_text(const std::string& text) {
    std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > digits &&
           std::all_of(text.begin() + digits, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Both limits are inclusive. The text must be digits with an optional minus sign, so "+5", "5x"
// and a lone "-" are refused as not a number before the range is considered.
template <class T> T whole_number(const std::string& option, const std::string& text, T min, T max) {
    if (!is_whole_number_text(text)) throw UsageError(fmt::format("{}: '{}' is not a valid number", option, text));
    // A minimum of 0 gets the "must not be negative" wording; for --level, whose minimum is 1, a 0
    // reads "--level must be 1 or more (given: 0)".
    auto below = [&] {
        return UsageError(min == 0 ? fmt::format("{} must not be negative (given: {})", option, text)
                                   : fmt::format("{} must be {} or more (given: {})", option, min, text));
    };
    auto above = [&] { return UsageError(fmt::format("{} must be at most {} (given: {})", option, max, text)); };
    const bool negative = text[0] == '-';
    // from_chars takes no minus sign for an unsigned type: it would report an invalid argument,
    // which the check below does not look for, and leave value at 0. Without this line "--seed -5"
    // would pass as seed 0.
    if (negative && std::is_unsigned_v<T>) throw below();
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // When the number does not fit T, value stays 0, so the sign has to tell which limit was
    // passed: for an int, 99999999999 is above and -99999999999 is below.
    if (error == std::errc::result_out_of_range) throw negative ? below() : above();
    if (value < min) throw below();
    if (value > max) throw above();
    return value;
}

double seconds_value(const std::string& option, const std::string& text) {
    double value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text, so "1.5s" is refused because it stops at the "s". An
    // out-of-range result is let through here to be settled below.
    if (end != text.data() + text.size() || (error != std::errc() && error != std::errc::result_out_of_range))
        throw UsageError(fmt::format("{}: '{}' is not a valid number", option, text));
    // Past a double's range either way: strtod reads too large as infinite and too small as zero,
    // so the range checks below name the fault.
    if (error == std::errc::result_out_of_range) value = std::strtod(text.c_str(), nullptr);
    else if (!std::isfinite(value))
        throw UsageError(fmt::format("{} must be a finite number of seconds (given: {})", option, text));
    // "nan" has been refused by now, which matters because it would pass both comparisons. An
    // oversized "-1e999" arrives as minus infinity and fails here; "1e999" fails at the upper
    // limit.
    if (value < 0) throw UsageError(fmt::format("{} must not be negative (given: {})", option, text));
    if (value > max_run_seconds)
        throw UsageError(fmt::format("{} must be at most {} (a day; given: {})", option, max_run_seconds, text));
    return value;
}

// A log level by the name the log prints it under.
platform::log::Level log_level_named(const std::string& option, const std::string& name) {
    using platform::log::Level;
    // The match is exact and case-sensitive, so "Warning" is refused. A level added to this list
    // also has to be added to the message below.
    for (Level level : {Level::debug, Level::info, Level::warning, Level::error})
        if (platform::log::level_name(level) == name) return level;
    throw UsageError(option + ": '" + name + "' is not debug, info, warning or error");
}

// An option that takes one value. CLI11 is told the value is optional so that an option left
// without one ("--seed --frames 3") is reported as such instead of swallowing the next option.
struct ValueOption {
    // Owned by the CLI::App that created it, so a ValueOption must not outlive the parser.
    CLI::Option* option;

    bool given() const { return option->count() > 0; }
    std::string name() const { return option->get_name(); }
    // Every value given, in order (repeatable options).
    const std::vector<std::string>& all() const {
        // last() comes through here too, so an empty value is refused even when a later repeat
        // would have replaced it.
        for (const auto& value : option->results())
            if (value.empty()) throw UsageError(name() + " needs a value");
        // The list is empty for an option that was not given, so last() may be called only after
        // given() has returned true.
        return option->results();
    }
    // The last value given: a repeated option takes its last value, as a shell alias expects.
    const std::string& last() const { return all().back(); }
};

}  // namespace

// The placeholders are filled in order: the installed data folder, then the frame and seconds
// limits that parse_options enforces. The text is a format string, so a literal brace in it has to
// be doubled.
std::string usage_text() {
    return fmt::format(
        R"(Usage: axestorm [options]              play in a window (headless demo without a display)
       axestorm --headless [options]   run the game without a window at a fixed frame time
       axestorm --scenario FILE [options]  run a scenario file headless; exit 1 if any expectation fails
       axestorm prefs dump|get KEY|set KEY int|float|string VALUE|reset [options]
                                       read and edit the preferences store

Options:
  --data-dir DIR         folder of the preferences store and analytics (default $XDG_DATA_HOME/axestorm)
  --game-data DIR        the game's content folder: scenes, templates, animation, input, audio
                         (default: the installed data, {})
  --seed N               seed of the game's random draws, 0 to 18446744073709551615 (default 1)
  --dev-build            run as a development build (development starting balance)
  --platform NAME        runtime platform: desktop (default), android or iphone
  --today MM/dd/yyyy     the local date the game sees
  --frames N             headless: stop after N frames (0 to {})
  --seconds S            headless: stop after S seconds of frame time (0 to {}, a day;
                         default 10 without --frames)
  --screenshot FILE      write the rendered frame as PNG (with --frames N: after N frames)
  --ad-setting KEY=VALUE how the local ad and analytics services answer, for example
                         interstitial_fill=false, rewarded_watched=false, tracking_answer=denied
                         (repeatable; over <data-dir>/ads.json and analytics_settings.json)
  --level N              start the level scene directly at level N (play-testing; the scene
                         must have that level)
  --character C          with --level: play character C
  --log-level LEVEL      print log lines from LEVEL up: debug, info (default), warning, error
  --help                 show this text

A bad command line exits with 2 and a line naming the argument.
)",
        platform::Assets::installed_root().string(), max_run_frames, max_run_seconds);
}

Options parse_options(const std::vector<std::string>& args) {
    CLI::App cli("axestorm");
    cli.set_help_flag();  // --help prints usage_text(), not CLI11's own page
    cli.allow_extras();   // unknown arguments are reported below, in the same words as other faults
    // New options copy these defaults as they are added, so this has to come before the add calls.
    // It lets a flag be repeated; value_option overrides it.
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    bool help = false, headless = false, dev_build = false;
    cli.add_flag("-h,--help", help);
    cli.add_flag("--headless", headless);
    cli.add_flag("--dev-build", dev_build);
    // No variable is bound, so CLI11 keeps the plain text and the conversions further down can
    // word their own faults. TakeAll keeps every repeat for all() to check.
    auto value_option = [&](const char* name) {
        return ValueOption{
            cli.add_option(name)->expected(0, 1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)};
    };
    const ValueOption scenario = value_option("--scenario"), data_dir = value_option("--data-dir"),
                      game_data = value_option("--game-data"), seed = value_option("--seed"),
                      platform_name = value_option("--platform"), today = value_option("--today"),
                      frames = value_option("--frames"), seconds = value_option("--seconds"),
                      screenshot = value_option("--screenshot"), ad_setting = value_option("--ad-setting"),
                      log_level = value_option("--log-level"), level = value_option("--level"),
                      character = value_option("--character");

    Options options;
    // The subcommand's own words come first; common options may follow them (fallthrough).
    CLI::App* prefs = cli.add_subcommand("prefs");
    // With no help flag of its own, and with fallthrough on, "prefs --help" reaches the main flag
    // and prints the same usage text.
    prefs->set_help_flag();
    prefs->fallthrough();
    prefs->add_option("words", options.prefs_args);

    // Words after "--" are never options: the prefs subcommand takes them as they are (a string
    // value that starts with a dash). CLI11 would hand them on unevenly from inside a subcommand.
    auto end_of_options = std::find(args.begin(), args.end(), "--");
    // The "--" itself is dropped. If there is none, the range must start at the end rather than
    // one past it, and verbatim stays empty.
    const std::vector<std::string> verbatim(end_of_options == args.end() ? args.end() : end_of_options + 1, args.end());
    // A reverse iterator made from the "--" position starts at the word before it, so "--seed 3 --
    // x" gives "3", "--seed".
    std::vector<std::string> reversed(std::make_reverse_iterator(end_of_options), args.rend());  // CLI11 takes them last first
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        throw UsageError(e.what());
    }

    if (help) {
        options.mode = Mode::help;
        return options;
    }
    // remaining() covers only the app it is called on, so the words prefs could not place are
    // added separately.
    std::vector<std::string> unknown = cli.remaining();
    for (const auto& word : prefs->remaining()) unknown.push_back(word);
    if (!unknown.empty()) {
        const std::string& first = unknown.front();
        throw UsageError(first.starts_with("-") ? "unknown option '" + first + "'"
                                                : "unexpected argument '" + first + "'");
    }
    // These go after the words CLI11 collected: "prefs set nick string -- -x" ends up as set,
    // nick, string, -x. Without the subcommand nothing can take them.
    if (*prefs) options.prefs_args.insert(options.prefs_args.end(), verbatim.begin(), verbatim.end());
    else if (!verbatim.empty()) throw UsageError("unexpected argument '" + verbatim.front() + "'");

    // The first match wins: prefs over --scenario, and --scenario over --headless. With none of
    // them the mode keeps its default.
    if (*prefs) options.mode = Mode::prefs;
    else if (scenario.given()) options.mode = Mode::scenario;
    else if (headless) options.mode = Mode::headless;
    if (scenario.given()) options.scenario = scenario.last();
    options.dev_build = dev_build;
    if (data_dir.given()) options.data_dir = data_dir.last();
    if (game_data.given()) {
        // Made absolute now, so a relative folder no longer depends on the working directory.
        options.game_data = std::filesystem::absolute(game_data.last());
        // make_engine repeats this check, but a fault found here names the option and exits with 2
        // instead of 1.
        if (std::string fault = platform::Assets::root_fault(options.game_data); !fault.empty())
            throw UsageError(game_data.name() + ": " + fault);
    }
    if (seed.given())
        options.seed = whole_number<std::uint64_t>(seed.name(), seed.last(), 0,
                                                   std::numeric_limits<std::uint64_t>::max());
    if (platform_name.given()) {
        try {
            // The exception is turned into a UsageError so that the message names the option and
            // the exit code is 2.
            options.platform = platform::parse_runtime_platform(platform_name.last());
        } catch (const std::invalid_argument& e) {
            throw UsageError(platform_name.name() + ": " + e.what());
        }
    }
    if (today.given()) {
        options.today = today.last();
        if (!platform::is_valid_date(options.today))
            throw UsageError(today.name() + ": '" + options.today + "' is not a date in the form MM/dd/yyyy");
    }
    // 0 is a valid count and differs from not giving the option: a headless run then steps no
    // frames. If --seconds is given too, that run goes by the frame count.
    if (frames.given()) options.frames = whole_number<int>(frames.name(), frames.last(), 0, max_run_frames);
    if (seconds.given()) options.seconds = seconds_value(seconds.name(), seconds.last());
    if (screenshot.given()) options.screenshot = screenshot.last();
    if (ad_setting.given()) {
        // Only the "=" is checked here; make_engine applies each setting and refuses the bad ones.
        for (const auto& assignment : ad_setting.all())
            if (assignment.find('=') == std::string::npos)
                throw UsageError(ad_setting.name() + ": '" + assignment + "' is not KEY=VALUE");
        options.ad_settings = ad_setting.all();
    }
    if (log_level.given()) options.log_level = log_level_named(log_level.name(), log_level.last());
    // This is only a general limit; load_first_scene finds out whether the scene really has the
    // level.
    if (level.given()) options.level = whole_number<int>(level.name(), level.last(), 1, max_level_or_character);
    if (character.given())
        options.character = whole_number<int>(character.name(), character.last(), 1, max_level_or_character);
    // Tested after both have been read, so their order on the command line does not matter.
    if (options.character && !options.level) throw UsageError("--character needs --level");
    return options;
}

}  // namespace app
