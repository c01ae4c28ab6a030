/*
 * Finds or creates the device's identifying code. Read() tries its sources in a fixed order: the
 * settings, then the kept file, then a newly generated code. A new code is handed out only after
 * it has been written to the data folder, so the next run can find the same one.
 */
#include "platform/device/DeviceCode.h"

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/io/Files.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace engine::device {
namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

// Upper-case digits are refused too, since Generate() writes only lower case.
bool DeviceCode::IsWellFormed(const std::string& code) {
    if (code.size() != 16) return false;
    for (char c : code)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<std::string> DeviceCode::Generate() {
    std::uint8_t bytes[8];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the
        // loop continues from where it got to.
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            LogError("device code: no random source ({})", errno);
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string code;
    for (std::uint8_t b : bytes) {
        // Each byte gives two digits, leading zero included (0x0a becomes "0a"), so 8 bytes make
        // exactly 16.
        code += kHex[b >> 4];
        code += kHex[b & 0xF];
    }
    return code;
}

std::optional<std::string> DeviceCode::Read() {
    const Settings& settings = Settings::Get();
    // Tested first, so it wins over a "device-code" setting.
    if (settings.GetBool("no-device-code")) return std::nullopt;
    // Taken as given, without the format check, and not written to the file.
    if (std::string given = settings.GetString("device-code"); !given.empty()) return given;

    const auto file = io::DataDir() / kFileName;
    if (auto kept = io::ReadTextFile(file)) {
        // Drops a trailing line break or spaces, which would otherwise make a good code fail the
        // length check.
        std::string code = Trimmed(*kept);
        if (IsWellFormed(code)) return code;
        LogWarning("device code: the kept code is damaged, making a new one");
    }
    auto code = Generate();
    if (!code) return std::nullopt;
    // A code that cannot be kept would change on every start and register the phone as a new machine
    // each time: better to have none.
    if (!io::EnsureFolder(file.parent_path()) || !io::WriteFileAtomic(file, *code)) {
        LogError("device code: cannot keep it in {}", file.string());
        return std::nullopt;
    }
    return code;
}

}  // namespace engine::device
