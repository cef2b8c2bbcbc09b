/*
 * Converts platform names, gives the date, opens web addresses and checks date text. A date set
 * beforehand replaces the clock, and an address is recorded before the browser is tried, so the
 * record also holds addresses that did not open. An unknown platform name throws, while a failed
 * browser call only logs a warning.
 */
#include "platform/services/services.hpp"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/services/log.hpp"

namespace platform {

RuntimePlatform parse_runtime_platform(const std::string& name) {
    if (name == "android") return RuntimePlatform::android;
    if (name == "iphone") return RuntimePlatform::iphone;
    if (name == "desktop") return RuntimePlatform::desktop;
    throw std::invalid_argument("unknown platform '" + name + "' (expected android, iphone or desktop)");
}

const char* runtime_platform_name(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::android: return "android";
        case RuntimePlatform::iphone: return "iphone";
        case RuntimePlatform::desktop: return "desktop";
    }
    return "android";
}

std::string Services::local_date() const {
    if (!today_.empty()) return today_;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900: month 2, day 5, year 124 gives 03/05/2024.
    return fmt::format("{:02}/{:02}/{:04}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

void Services::open_url(const std::string& url) {
    opened_urls_.push_back(url);
    log::info("Opening web address {}", url);
    if (can_open_browser_ && SDL_OpenURL(url.c_str()) != 0)
        log::warning("Could not open {}: {}", url, SDL_GetError());
}

bool is_valid_date(const std::string& date) {
    // The length is tested first, so the fixed indexes stay in range.
    if (date.size() != 10 || date[2] != '/' || date[5] != '/') return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (date[i] < '0' || date[i] > '9') return false;
    // Only digits reach stoi, so it cannot throw; ok() then refuses 02/29/2023 but takes
    // 02/29/2024.
    int month = std::stoi(date.substr(0, 2)), day = std::stoi(date.substr(3, 2)), year = std::stoi(date.substr(6));
    using namespace std::chrono;
    return year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)}, std::chrono::day{unsigned(day)}}.ok();
}

}  // namespace platform
