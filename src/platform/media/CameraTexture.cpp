/*
 * Moves frames from a camera source into one shared texture. Play creates the source on first use,
 * Refresh copies only while playing, and Stop keeps both source and last picture, so Play can
 * start again.
 */
#include "platform/media/CameraTexture.h"

#include "platform/engine/Log.h"

#include <atomic>
#include <mutex>

namespace engine::media {
namespace {

std::mutex g_mutex;
std::optional<std::vector<CameraDevice>> g_devicesForTests;
std::atomic<int> g_live{0};

}  // namespace

std::vector<CameraDevice> CameraTexture::Devices() {
    {
        // Held for this block only, so the setting is read without the lock.
        std::lock_guard lock(g_mutex);
        if (g_devicesForTests) return *g_devicesForTests;
    }
    if (!CameraSource::DeviceHasCamera()) return {};
    return {CameraDevice{"camera", false}};
}

void CameraTexture::SetDevicesForTests(std::optional<std::vector<CameraDevice>> devices) {
    std::lock_guard lock(g_mutex);
    g_devicesForTests = std::move(devices);
}

int CameraTexture::LiveCount() { return g_live.load(); }

CameraTexture::CameraTexture(std::string deviceName) : m_deviceName(std::move(deviceName)) {
    m_texture->name = m_deviceName;
    ++g_live;
}

CameraTexture::~CameraTexture() {
    // The camera is stopped before the count drops, so LiveCount still includes it until then.
    Stop();
    --g_live;
}

bool CameraTexture::Play() {
    if (!m_source) m_source = CameraSource::FromSettings();
    if (!m_source) {
        LogWarning("camera {}: no camera to play", m_deviceName);
        return false;
    }
    // After Pause the source may still be running; then Start is skipped and playing resumes.
    if (!m_source->IsRunning() && !m_source->Start()) return false;
    m_playing = true;
    Refresh();
    return true;
}

void CameraTexture::Stop() {
    m_playing = false;
    if (m_source) m_source->Stop();
}

void CameraTexture::Refresh() {
    if (!m_playing || !m_source) return;
    Image frame = m_source->Frame();
    // Without a valid frame the last picture stays on the texture.
    if (!frame.Valid()) return;
    m_texture->width = frame.width;
    m_texture->height = frame.height;
    m_texture->rgba = std::move(frame.pixels);
}

Image CameraTexture::GetPixels() const {
    Image picture;
    if (!m_texture->IsValid()) return picture;
    picture.width = m_texture->width;
    picture.height = m_texture->height;
    picture.pixels = m_texture->rgba;
    return picture;
}

}  // namespace engine::media
