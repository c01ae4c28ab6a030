/*
 * Feeds camera pictures to the QR decoder while a read callback is set. With the camera running,
 * an update refreshes the preview picture, scan or no scan, and then may decode it.
 */
#include "platform/media/QrScanner.h"

#include "platform/engine/Log.h"
#include "platform/media/QrCode.h"

namespace engine::media {

QrScanner::QrScanner(std::unique_ptr<CameraSource> camera) : m_camera(std::move(camera)) {}

bool QrScanner::StartCamera() {
    if (!m_camera) {
        LogWarning("qr scanner: no camera");
        return false;
    }
    m_started = m_camera->Start();
    m_ready = false;
    return m_started;
}

void QrScanner::Scan(std::function<void(const std::string&, const std::string&)> onRead) {
    m_onRead = std::move(onRead);
    // Restarting the count makes the first update with a running camera decode at once; the next
    // tries come ten and twenty updates later.
    m_updates = 0;
}

void QrScanner::Update() {
    if (!m_started || !m_camera || !m_camera->IsRunning()) return;
    m_texture = m_camera->Frame();
    if (!m_ready && !m_texture.Empty()) {
        m_ready = true;
        if (onReady) onReady();
    }
    if (!m_onRead || m_updates++ % kDecodeEvery != 0) return;
    auto text = QrCode::Decode(m_texture);
    if (!text) return;
    // The callback may start the next scan or destroy the scanner: take it out first.
    auto onRead = std::move(m_onRead);
    m_onRead = nullptr;
    onRead("QR_CODE", *text);
}

// The camera is stopped but kept, so StartCamera can be called again.
void QrScanner::Destroy() {
    m_onRead = nullptr;
    if (m_camera) m_camera->Stop();
    m_started = false;
    m_ready = false;
    m_texture = Image{};
}

}  // namespace engine::media
