/*
 * Parses object paths into name and index segments and follows them down the hierarchy.
 * parse_object_path cuts the text at slashes and gives each step to parse_path_segment;
 * find_descendant then resolves the segments one child list at a time. Names stay views into the
 * caller's text.
 */
#include "platform/runtime/object_path.hpp"

#include <charconv>

#include <fmt/format.h>

#include "platform/runtime/game_object.hpp"

namespace platform {

std::optional<PathSegment> parse_path_segment(std::string_view text) {
    const std::size_t open = text.find('[');
    if (open == std::string_view::npos) {
        if (text.empty() || text.find(']') != std::string_view::npos) return std::nullopt;
        return PathSegment{text, 0};
    }
    std::string_view name = text.substr(0, open);
    std::string_view digits = text.substr(open + 1);
    // digits still holds the closing bracket here, so "0]" is the shortest valid form and "]" is
    // refused.
    if (name.empty() || digits.size() < 2 || digits.back() != ']') return std::nullopt;
    digits.remove_suffix(1);
    // Digits only: no sign, no spaces, nothing after the bracket.
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::size_t index = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars reports a number too large for size_t through error, so it is refused rather than
    // wrapped.
    if (error != std::errc{} || end != digits.data() + digits.size() || index > max_path_index) return std::nullopt;
    return PathSegment{name, index};
}

std::optional<std::vector<PathSegment>> parse_object_path(std::string_view path) {
    std::vector<PathSegment> segments;
    while (true) {
        const std::size_t slash = path.find('/');
        // On the last step slash is npos and substr takes all that remains. "A//./B[1]" yields A
        // and B[1]; an empty path yields an empty list, not a refusal.
        std::string_view step = path.substr(0, slash);
        if (!step.empty() && step != ".") {
            auto segment = parse_path_segment(step);
            if (!segment) return std::nullopt;
            segments.push_back(*segment);
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return segments;
}

std::string bad_path_message(std::string_view path) {
    return fmt::format("'{}' is not a valid object path (names separated by '/', each name optionally "
                       "followed by a sibling index from 0 to {}, as in \"Panel/Button[1]\")",
                       path, max_path_index);
}

GameObject* find_descendant(GameObject& from, std::span<const PathSegment> segments) {
    GameObject* at = &from;
    for (const PathSegment& segment : segments) {
        const auto& children = at->children();
        const std::size_t i = find_segment(children, segment, [](const auto& child) -> const std::string& { return child->name(); });
        if (i == children.size()) return nullptr;
        at = children[i].get();
    }
    return at;
}

}  // namespace platform
