/*
 * Maps the "camera" setting to a backend. The setting is read anew on each call, and both
 * functions sort its values alike, so DeviceHasCamera is true for just those values that give a
 * source.
 */
#include "platform/media/CameraSource.h"

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/media/FileCamera.h"
#include "platform/media/SyntheticCamera.h"

#include <string>

namespace engine::media {
namespace {

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool IsVideoDevice(const std::string& setting) { return setting.rfind("/dev/video", 0) == 0; }

}  // namespace

bool CameraSource::DeviceHasCamera() {
    const std::string setting = Settings::Get().GetString("camera");
    return setting != "none" && !IsVideoDevice(setting);
}

std::unique_ptr<CameraSource> CameraSource::FromSettings() {
    const std::string setting = Settings::Get().GetString("camera");
    if (setting.empty()) return std::make_unique<SyntheticCamera>();
    if (setting == "none") return nullptr;
    if (IsVideoDevice(setting)) {
        LogWarning("camera: {} cannot be read by this build; the device has no camera", setting);
        return nullptr;
    }
    return std::make_unique<FileCamera>(setting);
}

}  // namespace engine::media
