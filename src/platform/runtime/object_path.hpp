// Object paths as scene data, scenarios and code write them: names separated by '/', each name
// optionally picking one of several siblings that share it. "Canvas/Slot[2]" is the third child
// named "Slot" of the root "Canvas"; "Slot" and "Slot[0]" are the first. Every lookup by path
// (scene references, template overrides, Engine::find, Transform::find) reads paths through here.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

struct PathSegment {
    std::string_view name;
    std::size_t index = 0;  // which of the siblings with this name, counting from 0
};

// The largest sibling index a path may name; anything larger cannot exist in a scene.
inline constexpr std::size_t max_path_index = 1'000'000;

// "Name" or "Name[N]" with N written in plain decimal digits up to max_path_index. Anything else
// with brackets ("Name[-1]", "Name[x]", "Name[]", "[2]", "Na[1]me") and an empty name are refused.
std::optional<PathSegment> parse_path_segment(std::string_view text);

// The segments of "A/B[1]/C"; empty steps and "." are skipped. Refused if any segment is. The
// segments view `path`, which must outlive them.
std::optional<std::vector<PathSegment>> parse_object_path(std::string_view path);

// The fault scene data reports for a path that parse_object_path refuses.
std::string bad_path_message(std::string_view path);

// Position in `items` of the object `segment` names, or `items.size()` when there is none.
// `name_of(item)` gives an item's name.
template <class Items, class NameOf>
std::size_t find_segment(const Items& items, const PathSegment& segment, NameOf&& name_of) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (std::string_view(name_of(items[i])) == segment.name && seen++ == segment.index) return i;
    return items.size();
}

// The descendant of `from` that `segments` lead to, one generation a segment: `from` itself when
// there are none, null when a step finds nothing.
GameObject* find_descendant(GameObject& from, std::span<const PathSegment> segments);

}  // namespace platform
