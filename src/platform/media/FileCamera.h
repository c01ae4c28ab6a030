#pragma once
// A camera that shows a picture file (PNG or JPEG) as its frame, read when the camera starts.

#include "platform/media/CameraSource.h"

#include <string>

namespace engine::media {

class FileCamera : public CameraSource {
public:
    explicit FileCamera(std::string path);

    bool Start() override;
    void Stop() override { m_running = false; }
    bool IsRunning() const override { return m_running; }
    Image Frame() override { return m_running ? m_picture : Image{}; }

private:
    std::string m_path;
    bool m_running{false};
    Image m_picture;
};

}  // namespace engine::media
