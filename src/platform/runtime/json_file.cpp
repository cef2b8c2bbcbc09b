/*
 * Reads JSON files into a parsed tree and turns such trees into reflection Values. read_json_file
 * loads the bytes and passes them to parse_json_text, which checks the nesting depth before
 * parsing and reports faults as JsonFileError. json_to_value is a separate recursive step that
 * callers run on the result.
 */
#include "platform/runtime/json_file.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "platform/runtime/json_nesting.hpp"
#include "platform/runtime/whole_file.hpp"

namespace platform {

namespace {
std::size_t line_of(const std::string& text, std::size_t offset) {
    return 1 + std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n');
}
}  // namespace

nlohmann::json parse_json_text(const std::string& text, const std::string& source) {
    // The depth limit also bounds the recursion of json_to_value over the parsed result.
    if (auto at = json_nesting_exceeded(text))
        throw JsonFileError(fmt::format("{}: line {}: nested more than {} levels deep", source, line_of(text, *at),
                                        max_json_nesting));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw JsonFileError(fmt::format("{}: line {}: not valid JSON ({})", source, line_of(text, e.byte), e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400") is no parse error and carries no position.
        throw JsonFileError(fmt::format("{}: not valid JSON ({})", source, e.what()));
    }
}

nlohmann::json read_json_file(const std::filesystem::path& file) {
    WholeFile text = read_whole_file(file, json_file_cap);
    if (!text.ok()) throw JsonFileError(text.error);
    return parse_json_text(text.bytes, file.string());
}

Value json_to_value(const nlohmann::json& j, bool object_paths) {
    using json = nlohmann::json;
    switch (j.type()) {
        case json::value_t::null: return {};
        case json::value_t::boolean: return j.get<bool>();
        case json::value_t::number_integer: return j.get<std::int64_t>();
        // The parser stores non-negative integers as unsigned, so 5 arrives here and becomes an
        // int64, while -5 takes the signed case above.
        case json::value_t::number_unsigned: {
            // Beyond the largest int64 a whole number stays a (huge) number, so an int field's
            // range check refuses it instead of reading it as a wrapped negative value.
            const std::uint64_t n = j.get<std::uint64_t>();
            if (n > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return double(n);
            return std::int64_t(n);
        }
        case json::value_t::number_float: return j.get<double>();
        case json::value_t::string: return j.get<std::string>();
        case json::value_t::array: {
            Value::Array out;
            out.reserve(j.size());
            for (const auto& e : j) out.push_back(json_to_value(e, object_paths));
            return out;
        }
        case json::value_t::object: {
            // "ref" must be the only key and hold a string: {"ref": "A", "x": 1} stays a record.
            // contains comes before the lookup because a const object's [] requires the key to
            // exist.
            if (object_paths && j.size() == 1 && j.contains("ref") && j["ref"].is_string())
                return ObjectPath{j["ref"].get<std::string>()};
            Value::Record out;
            for (const auto& [k, v] : j.items()) out.emplace(k, json_to_value(v, object_paths));
            return out;
        }
        default: return {};
    }
}

}  // namespace platform
