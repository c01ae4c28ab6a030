#pragma once
// A camera picture as a texture for the UI: the device list (which cameras there are, and which face
// the player), and one camera's frames kept in a texture that a raw image shows. Play starts the
// camera, Pause keeps the last frame on screen, Stop closes it. The owner calls Refresh once a frame
// to bring the newest picture in while it plays.
//
// The frames come from the camera stand-in of the "camera" setting (see CameraSource.h): every device
// in the list shows that picture. Without a camera ("none") the list is empty. Tests may put their own
// list in place.

#include "platform/media/CameraSource.h"
#include "platform/media/Image.h"
#include "platform/ui/Texture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::media {

struct CameraDevice {
    std::string name;
    bool isFrontFacing{false};
};

class CameraTexture {
public:
    static std::vector<CameraDevice> Devices();
    // Tests: the device list to report; nullopt goes back to the one the setting gives.
    static void SetDevicesForTests(std::optional<std::vector<CameraDevice>> devices);
    // How many camera textures exist now (each holds its camera open while it plays).
    static int LiveCount();

    explicit CameraTexture(std::string deviceName);
    ~CameraTexture();
    CameraTexture(const CameraTexture&) = delete;
    CameraTexture& operator=(const CameraTexture&) = delete;

    const std::string& deviceName() const { return m_deviceName; }
    // The texture to show; its pixels change in place as frames come in.
    const ui::TextureHandle& texture() const { return m_texture; }
    int width() const { return m_texture->width; }
    int height() const { return m_texture->height; }
    bool isPlaying() const { return m_playing; }

    // Starts the camera (again) and brings in its first frame. False when it cannot start (logged).
    bool Play();
    void Pause() { m_playing = false; }
    void Stop();
    void Refresh();
    // The frame on the texture now, as a picture of the texture's size.
    Image GetPixels() const;

private:
    std::string m_deviceName;
    std::unique_ptr<CameraSource> m_source;
    ui::TextureHandle m_texture{std::make_shared<ui::Texture>()};
    bool m_playing{false};
};

}  // namespace engine::media
