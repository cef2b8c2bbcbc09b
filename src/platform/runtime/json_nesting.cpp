/*
 * Finds excessive nesting in one flat scan that counts open brackets, so its own stack use does
 * not grow with depth.
 */
#include "platform/runtime/json_nesting.hpp"

namespace platform {

std::optional<std::size_t> json_nesting_exceeded(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            // Steps over the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > max_depth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace platform
