/*
 * Turns the words of a terminal command into reads and writes on a PrefsStore and into a process
 * exit code. run_prefs_command picks a branch by the first word and checks the argument count
 * before it touches the store. Dumping passes keys and values through the escaping helpers, while
 * get prints the stored value raw. Setting checks the key, parses the value by its named type, and
 * stores only when both are good. Failed writes are noticed by comparing the store's failure count
 * before and after the call.
 */
#include "platform/prefs/prefs_command.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

namespace platform {
namespace {

constexpr const char* usage_text =
    "usage: axestorm prefs <command>\n"
    "  dump                   list every key: <key> <int|float|string> <value>\n"
    "                         C escapes (\\\\ \\n \\xHH) mark odd bytes; a space in a key is \\x20\n"
    "  get KEY                print the value of KEY\n"
    "  set KEY TYPE VALUE     store VALUE under KEY; TYPE is int, float or string\n"
    "  reset                  delete every key\n";

// Returning the exit code lets a caller report and leave in one statement; with no problem given,
// only the usage text appears.
int usage(std::ostream& err, std::string_view problem = {}) {
    if (!problem.empty()) err << "axestorm prefs: " << problem << '\n';
    err << usage_text;
    return 2;
}

std::string_view type_name(PrefType type) {
    switch (type) {
        case PrefType::integer: return "int";
        case PrefType::floating: return "float";
        case PrefType::text: return "string";
    }
    return "?";
}

std::string format_value(const PrefEntry& e) {
    if (auto i = std::get_if<int>(&e.value)) return fmt::format("{}", *i);
    // fmt writes the shortest digits that read back as the same float, so 0.1f prints as 0.1.
    if (auto f = std::get_if<float>(&e.value)) return fmt::format("{}", *f);
    return std::get<std::string>(e.value);
}

// Whether `s` starts with a C1 control character (U+0080 to U+009F) in UTF-8.
bool starts_with_c1(std::string_view s) {
    // These code points take two bytes, 0xc2 and then 0x80 to 0x9f, so 0xc2 0x85 matches and 0xc2
    // 0xa9 does not.
    return s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0xc2 && static_cast<unsigned char>(s[1]) >= 0x80 &&
           static_cast<unsigned char>(s[1]) < 0xa0;
}

// Length of the well-formed UTF-8 sequence at the start of `s` that is not a C1 control, else 0.
std::size_t printable_utf8_length(std::string_view s) {
    if (starts_with_c1(s)) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Read without a size check, so the text must not be empty; escaped calls this only with at
    // least one byte left.
    const unsigned char lead = byte(0);
    std::size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    // A sequence cut off by the end of the text counts as malformed, and the loop below relies on
    // this to stay in bounds.
    if (length == 0 || s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xc0) != 0x80) return 0;
    const unsigned second = byte(1);
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xf0 && second < 0x90)) return 0;  // overlong
    if ((lead == 0xed && second >= 0xa0) || (lead == 0xf4 && second >= 0x90)) return 0;  // surrogates, > U+10FFFF
    return length;
}

// One dump field with C-style escapes: a backslash, every control character and every byte that
// is not printable UTF-8 is escaped, and with `escape_space` so is a space (the key is the field
// before the first space). Anything readable stays as it is.
std::string escaped(std::string_view text, bool escape_space) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // When the length is 0, only this one byte is escaped and the next is judged afresh,
            // so 0xc2 0x85 comes out as \xc2\x85.
            if (const std::size_t n = printable_utf8_length(text.substr(i))) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        }
        // Advance before the switch, since each continue in it goes straight to the next round of
        // the loop.
        ++i;
        switch (c) {
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
        }
        if (c < 0x20 || c >= 0x7f || (c == ' ' && escape_space))
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

// Why `key` may not be set from the command line, or "" when it may.
std::string key_problem(std::string_view key) {
    if (key.empty()) return "KEY must not be empty";
    for (std::size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        // Spaces and printable non-ASCII text pass. The key is escaped in the message, so an a, a
        // tab and a b are reported as 'a\tb' with the control character at byte 1.
        if (c < 0x20 || c == 0x7f || starts_with_c1(key.substr(i)))
            return fmt::format("KEY '{}' holds a control character at byte {}", escaped(key, false), i);
    }
    return {};
}

std::optional<PrefEntry> find_entry(const PrefsStore& store, std::string_view key) {
    if (!store.has_key(key)) return std::nullopt;
    for (PrefEntry& e : store.entries())
        if (e.key == key) return std::move(e);
    return std::nullopt;
}

// Parses all of `text` as T; on failure returns the reason.
template <class T> std::variant<T, std::string> parse_number(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars skips no leading space, takes no plus sign and stops at the first character that
    // does not fit. For 12x it succeeds with ptr at the x, so comparing ptr with end is what
    // rejects trailing text.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::result_out_of_range)
        return std::string(std::is_integral_v<T> ? "is out of range for int" : "is out of range for float");
    if (ec != std::errc() || ptr != end || text.empty())
        return std::string(std::is_integral_v<T> ? "is not an integer" : "is not a number");
    if constexpr (std::is_floating_point_v<T>) {
        // The float parser accepts words such as inf and nan, so they are turned away here.
        if (!std::isfinite(value)) return std::string("is not a finite number");
    }
    return value;
}

int set_command(const std::vector<std::string>& args, PrefsStore& store, std::ostream& err) {
    if (args.size() != 4) return usage(err, "set takes KEY TYPE VALUE");
    const std::string& key = args[1];
    const std::string& type = args[2];
    const std::string& text = args[3];
    if (std::string problem = key_problem(key); !problem.empty()) return usage(err, problem);
    // Earlier failures may already be in the count, so only a change from this value points to the
    // write below.
    const std::size_t failures_before = store.failed_writes();

    auto bad_value = [&](const std::string& reason) {
        return usage(err, fmt::format("VALUE '{}' {}", text, reason));
    };
    // Each branch parses before it stores, so a bad VALUE or TYPE leaves the store as it was.
    if (type == "int") {
        auto parsed = parse_number<int>(text);
        if (auto reason = std::get_if<std::string>(&parsed)) return bad_value(*reason);
        store.set_int(key, std::get<int>(parsed));
    } else if (type == "float") {
        auto parsed = parse_number<float>(text);
        if (auto reason = std::get_if<std::string>(&parsed)) return bad_value(*reason);
        store.set_float(key, std::get<float>(parsed));
    } else if (type == "string") {
        store.set_string(key, text);
    } else {
        return usage(err, fmt::format("TYPE '{}' must be int, float or string", type));
    }
    if (store.failed_writes() != failures_before) {
        err << "axestorm prefs: could not save '" << key << "' to " << store.file().string() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int run_prefs_command(const std::vector<std::string>& args, PrefsStore& store, std::ostream& out,
                      std::ostream& err) {
    if (args.empty()) return usage(err);
    const std::string& command = args[0];

    if (command == "dump") {
        if (args.size() != 1) return usage(err, "dump takes no arguments");
        // The key has no bare space left and the type is one word, so a reader can split at the
        // first two spaces and take the rest as the value, spaces included.
        for (const PrefEntry& e : store.entries())
            out << escaped(e.key, true) << ' ' << type_name(e.type) << ' ' << escaped(format_value(e), false)
                << '\n';
        return 0;
    }
    if (command == "get") {
        if (args.size() != 2) return usage(err, "get takes one KEY");
        auto entry = find_entry(store, args[1]);
        if (!entry) {
            err << "axestorm prefs: no key '" << args[1] << "'\n";
            return 1;
        }
        out << format_value(*entry) << '\n';
        return 0;
    }
    if (command == "set") return set_command(args, store, err);
    if (command == "reset") {
        if (args.size() != 1) return usage(err, "reset takes no arguments");
        const std::size_t failures_before = store.failed_writes();
        store.delete_all();
        if (store.failed_writes() != failures_before) {
            err << "axestorm prefs: could not clear " << store.file().string() << '\n';
            return 1;
        }
        return 0;
    }
    return usage(err, fmt::format("unknown command '{}'", command));
}

}  // namespace platform
