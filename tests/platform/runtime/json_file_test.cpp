#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/json_file.hpp"

using namespace platform;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

struct BadJson {
    const char* name;
    const char* text;
    const char* fault;
};

class JsonText : public ::testing::TestWithParam<BadJson> {};

// Numbers beyond a double are no parse error to the JSON library, which throws another kind.
TEST_P(JsonText, IsRefusedWithAFaultNamingTheSource) {
    try {
        parse_json_text(GetParam().text, "levels/bad.json");
        FAIL() << "accepted " << GetParam().text;
    } catch (const JsonFileError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr("levels/bad.json"), HasSubstr(GetParam().fault)));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, JsonText,
                         ::testing::Values(BadJson{"NumberTooLarge", "{\"speed\": 1e33709}", "1e33709"},
                                           BadJson{"NegativeNumberTooLarge", "[0,\n -4e400]", "-4e400"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A whole number past the largest int64 is still a huge positive number, never a wrapped one.
TEST(JsonValue, WholeNumbersKeepTheirSign) {
    struct Case {
        const char* text;
        double expected;
    };
    for (const Case& c : {Case{"9223372036854775807", 9223372036854775807.0}, Case{"9223372036854775808", 9223372036854775808.0},
                          Case{"18446744073709551615", 18446744073709551615.0}, Case{"-9223372036854775808", -9223372036854775808.0}}) {
        Value v = json_to_value(nlohmann::json::parse(c.text));
        ASSERT_TRUE(v.is_number()) << c.text;
        EXPECT_DOUBLE_EQ(v.as_number(), c.expected) << c.text;
    }
}

}  // namespace
