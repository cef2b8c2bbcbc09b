// The JSON reader every game file goes through: parsing with its nesting limit, then the
// conversion to reflection values, with and without object-path references.
#include "fuzz_input.hpp"
#include "platform/runtime/json_file.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json j;
    try {
        j = platform::parse_json_text(fuzz::as_text(data, size), "fuzz.json");
    } catch (const platform::JsonFileError&) {
        return 0;  // the reader's one answer to bad input; anything else escaping is a finding
    }
    platform::json_to_value(j, false);
    platform::json_to_value(j, true);
    return 0;
}
