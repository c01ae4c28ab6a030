#pragma once
// Where camera frames come from. The "camera" setting picks the backend: empty for a synthetic test
// pattern, "none" for a device without a camera, otherwise a PNG or JPEG file shown as the camera
// picture. (A V4L2 device, "/dev/video...", is not read in this build: it counts as no camera.)

#include "platform/media/Image.h"

#include <memory>

namespace engine::media {

class CameraSource {
public:
    virtual ~CameraSource() = default;

    // Returns false when the camera cannot start (logged).
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    // The newest frame; empty while stopped.
    virtual Image Frame() = 0;
    // How far the picture must be turned to stand upright, in degrees (0 for these backends).
    virtual int RotationDegrees() const { return 0; }

    // A new source from the "camera" setting; nullptr when the device has no camera.
    static std::unique_ptr<CameraSource> FromSettings();
    static bool DeviceHasCamera();
};

}  // namespace engine::media
