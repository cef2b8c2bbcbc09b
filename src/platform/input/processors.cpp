/*
 * Turns processor text into records of a name and its parameters, then runs input values through a
 * list of such records. The parser cuts the text into entries, keeps those whose name is known and
 * whose parameters read cleanly, and describes the others to the caller. Applying a list goes
 * through it in order, so each transform works on the result of the one before. Both halves rely
 * on names and keys being lower case: parsing lowers them, and the comparisons use lower-case
 * literals.
 */
#include "platform/services/text.hpp"
#include "platform/input/processors.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/input/devices.hpp"
#include "platform/math/helpers.hpp"

namespace platform::input {

namespace {
std::string trimmed_lower(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return lower_case(text);
}

// A name needs an entry here to get through parse_processors and a branch in apply_processors to
// have an effect, so a new processor has to be added in both places.
constexpr std::string_view known[] = {"invert",           "invertvector2", "invertvector3", "scale",
                                      "scalevector2",     "scalevector3",  "normalizevector2", "normalizevector3",
                                      "clamp",            "axisdeadzone",  "stickdeadzone"};

bool is_vector(const InputValue& v) { return v.kind == InputValueKind::vector2 || v.kind == InputValueKind::vector3; }

float deadzone(float v, float min, float max) {
    float a = std::fabs(v);
    if (a < min) return 0;
    float scaled = std::min(1.0f, (a - min) / (max - min));
    return v < 0 ? -scaled : scaled;
}
}  // namespace

// The key must be passed in lower case, as the stored ones are. If a key was written twice, the
// first one counts.
float InputProcessor::parameter(std::string_view key, float fallback) const {
    for (const auto& [name, value] : parameters)
        if (name == key) return value;
    return fallback;
}

std::vector<InputProcessor> parse_processors(std::string_view text, std::vector<std::string>* problems) {
    std::vector<InputProcessor> out;
    auto problem = [&](std::string what) {
        if (problems) problems->push_back(std::move(what));
    };
    std::size_t at = 0;
    while (at < text.size()) {
        // One entry runs to the next comma outside parentheses.
        std::size_t end = at;
        int depth = 0;
        while (end < text.size() && !(text[end] == ',' && depth == 0)) {
            if (text[end] == '(') ++depth;
            if (text[end] == ')') --depth;
            ++end;
        }
        std::string_view entry = text.substr(at, end - at);
        // Steps over the comma. For the last entry this lands past the end of the text, which ends
        // the loop.
        at = end + 1;
        auto open = entry.find('(');
        InputProcessor p;
        p.name = trimmed_lower(entry.substr(0, open));
        // Empty entries, as in "invert,,scale" or after a trailing comma, are skipped without a
        // problem being reported.
        if (p.name.empty()) continue;
        if (std::find(std::begin(known), std::end(known), p.name) == std::end(known)) {
            problem(fmt::format("unknown processor '{}'", entry));
            continue;
        }
        bool ok = true;
        if (open != std::string_view::npos) {
            auto close = entry.rfind(')');
            // Without a closing parenthesis the parameters run to the end of the entry.
            std::string_view params = entry.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
            std::size_t start = 0;
            // The emptiness test lets "invert()" through with no parameters. A trailing comma, as
            // in "scale(factor=2,)", still gives one more, empty parameter, which has no '=' and
            // makes the entry malformed.
            while (start <= params.size() && !params.empty()) {
                auto comma = params.find(',', start);
                std::string_view param = params.substr(start, comma == std::string_view::npos ? comma : comma - start);
                start = comma == std::string_view::npos ? params.size() + 1 : comma + 1;
                auto eq = param.find('=');
                if (eq == std::string_view::npos) {
                    ok = false;
                    break;
                }
                std::string key = trimmed_lower(param.substr(0, eq));
                std::string value = trimmed_lower(param.substr(eq + 1));
                float number = 0;
                if (value == "true") number = 1;
                else if (value == "false") number = 0;
                else {
                    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
                    // The whole value has to be a number: "0.5x" stops before the x and is
                    // rejected, as is an empty value.
                    if (ec != std::errc() || ptr != value.data() + value.size()) {
                        ok = false;
                        break;
                    }
                }
                p.parameters.emplace_back(std::move(key), number);
            }
        }
        // One bad parameter drops the whole entry, including the parameters already read from it.
        if (!ok) {
            problem(fmt::format("malformed processor '{}'", entry));
            continue;
        }
        out.push_back(std::move(p));
    }
    return out;
}

InputValue apply_processors(const std::vector<InputProcessor>& processors, InputValue v) {
    for (const auto& p : processors) {
        const std::string& n = p.name;
        if (n == "invert") {
            if (v.kind != InputValueKind::quaternion) v.data = Vec4{-v.data.x, -v.data.y, -v.data.z, 0};
        } else if (n == "invertvector2" || n == "invertvector3") {
            if (!is_vector(v)) continue;
            // A flip is on unless its parameter is 0, so "invertX=false" keeps x while y is still
            // negated by default.
            if (p.parameter("invertx", 1) != 0) v.data.x = -v.data.x;
            if (p.parameter("inverty", 1) != 0) v.data.y = -v.data.y;
            if (n == "invertvector3" && p.parameter("invertz", 1) != 0) v.data.z = -v.data.z;
        } else if (n == "scale") {
            if (!is_vector(v) && v.kind != InputValueKind::quaternion) v.data.x *= p.parameter("factor", 1);
        } else if (n == "scalevector2" || n == "scalevector3") {
            if (!is_vector(v)) continue;
            v.data.x *= p.parameter("x", 1);
            v.data.y *= p.parameter("y", 1);
            if (n == "scalevector3") v.data.z *= p.parameter("z", 1);
        } else if (n == "normalizevector2" || n == "normalizevector3") {
            if (!is_vector(v)) continue;
            Vec3 n3 = normalized(Vec3{v.data.x, v.data.y, v.data.z});
            v.data = Vec4{n3.x, n3.y, n3.z, 0};
        } else if (n == "clamp") {
            // std::clamp needs an upper bound no lower than the lower one, so the upper bound is
            // raised to min if necessary: min=2 with the default max of 1 limits to 2..2.
            if (!is_vector(v) && v.kind != InputValueKind::quaternion)
                v.data.x = std::clamp(v.data.x, p.parameter("min", 0), std::max(p.parameter("min", 0), p.parameter("max", 1)));
        } else if (n == "axisdeadzone") {
            if (!is_vector(v) && v.kind != InputValueKind::quaternion)
                v.data.x = deadzone(v.data.x, p.parameter("min", 0.125f), p.parameter("max", 0.925f));
        } else if (n == "stickdeadzone") {
            if (v.kind != InputValueKind::vector2) continue;
            Vec2 s = stick_with_deadzone({v.data.x, v.data.y}, p.parameter("min", 0.125f), p.parameter("max", 0.925f));
            v.data.x = s.x;
            v.data.y = s.y;
        }
    }
    return v;
}

}  // namespace platform::input
