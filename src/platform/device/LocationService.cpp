/*
 * Turns the "location" setting into a backend and keeps one backend for the whole program.
 * Current() reads the setting only when the slot is empty, so a later change of the setting has no
 * effect until Install() is given null.
 */
#include "platform/device/LocationService.h"

#include "platform/device/FixedLocation.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace engine::device {
namespace {

// The whole text, less spaces at its ends, must be one number within -limit to limit: " 48.5 "
// gives 48.5, while "48.5x" leaves ptr at the x and is refused.
std::optional<float> ParseCoordinate(std::string_view text, float limit) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    float value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "nan", which would slip past the limit test because comparisons with
    // NaN are false.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

std::unique_ptr<LocationService>& Slot() {
    static std::unique_ptr<LocationService> service;
    return service;
}

}  // namespace

std::string_view LocationStatusName(LocationStatus status) {
    switch (status) {
        case LocationStatus::Stopped:
            return "Stopped";
        case LocationStatus::Initializing:
            return "Initializing";
        case LocationStatus::Running:
            return "Running";
        case LocationStatus::Failed:
            return "Failed";
    }
    return "Unknown";
}

std::unique_ptr<LocationService> LocationService::FromSettings() {
    const std::string text = Settings::Get().GetString("location");
    if (text.empty() || text == "disabled") return std::make_unique<DisabledLocation>();
    // Split at the first comma: "1,2,3" leaves "2,3" as the longitude, which does not parse, so
    // location is disabled.
    const auto comma = text.find(',');
    std::optional<float> lat, lon;
    if (comma != std::string::npos) {
        lat = ParseCoordinate(std::string_view(text).substr(0, comma), 90.0f);
        lon = ParseCoordinate(std::string_view(text).substr(comma + 1), 180.0f);
    }
    if (!lat || !lon) {
        LogWarning("location: --location \"{}\" is not \"LAT,LON\"; location is disabled", text);
        return std::make_unique<DisabledLocation>();
    }
    return std::make_unique<FixedLocation>(*lat, *lon);
}

LocationService& LocationService::Current() {
    if (!Slot()) Slot() = FromSettings();
    return *Slot();
}

void LocationService::Install(std::unique_ptr<LocationService> service) { Slot() = std::move(service); }

}  // namespace engine::device
