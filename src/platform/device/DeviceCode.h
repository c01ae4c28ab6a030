#pragma once
// The device code (Android's "android_id"): the "device-code" setting when given, else 16 lower-case
// hex digits made once from the system's random source and kept in the data folder, so the phone keeps
// its identity as a machine across runs. The "no-device-code" setting acts as a device whose code
// cannot be read.

#include <optional>
#include <string>

namespace engine::device {

class DeviceCode {
public:
    static constexpr const char* kFileName = "device-code";

    // Empty optional when the code cannot be read: "no-device-code", or no code could be kept.
    static std::optional<std::string> Read();
    // 16 lower-case hex digits from getrandom(); empty optional when the system gives no randomness.
    static std::optional<std::string> Generate();
    static bool IsWellFormed(const std::string& code);
};

}  // namespace engine::device
