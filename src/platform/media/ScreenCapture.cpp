/*
 * Holds the installed capture source in one static slot and turns a captured frame into RGBA or
 * JPEG when asked. Capture() calls the source and passes on its result. The CapturedScreen holds
 * either a plain Image or a view of ARGB words, and both conversions branch on m_argb to tell them
 * apart.
 */
#include "platform/media/ScreenCapture.h"

#include "platform/engine/Log.h"

#include <bit>
#include <cstring>
#include <exception>

namespace engine::media {
namespace {

ScreenCapture::Source& CurrentSource() {
    static ScreenCapture::Source source;
    return source;
}

// An ARGB8888 word as it lies in memory on this machine.
constexpr PixelOrder kArgbWordOrder = std::endian::native == std::endian::little ? PixelOrder::Bgrx : PixelOrder::Xrgb;

}  // namespace

// The size is read from m_image, not from the parameter, which has been moved from by then; this
// relies on m_image being declared before m_width and m_height.
CapturedScreen::CapturedScreen(Image image)
    : m_image(std::move(image)), m_width(m_image.width), m_height(m_image.height) {}

CapturedScreen::CapturedScreen(std::shared_ptr<const void> owner, const std::uint8_t* argb, int width, int height,
                               int pitch)
    : m_owner(std::move(owner)), m_argb(argb), m_width(width), m_height(height), m_pitch(pitch) {}

Image CapturedScreen::ToImage() const {
    if (!m_argb) return m_image;
    Image image;
    image.width = m_width;
    image.height = m_height;
    image.pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * Image::kChannels);
    std::uint8_t* out = image.pixels.data();
    for (int y = 0; y < m_height; ++y) {
        // Rows are stepped by pitch, not width * 4, because a row may end in padding.
        const std::uint8_t* row = m_argb + static_cast<std::size_t>(m_pitch) * static_cast<std::size_t>(y);
        for (int x = 0; x < m_width; ++x, out += 4) {
            std::uint32_t argb;
            // Copying the word out avoids an unaligned read. The shifts then work on its value, so
            // byte order does not matter: 0xFF102030 gives 0x10, 0x20, 0x30.
            std::memcpy(&argb, row + static_cast<std::size_t>(x) * 4, sizeof argb);
            out[0] = static_cast<std::uint8_t>(argb >> 16);
            out[1] = static_cast<std::uint8_t>(argb >> 8);
            out[2] = static_cast<std::uint8_t>(argb);
            out[3] = 255;  // the screen is opaque
        }
    }
    return image;
}

std::optional<ImageBytes> CapturedScreen::EncodeJpeg(int quality, std::string* error) const {
    if (!m_argb) return media::EncodeJpeg(m_image, quality, error);
    return media::EncodeJpeg(m_argb, m_width, m_height, m_pitch, kArgbWordOrder, quality, error);
}

ScreenCapture::Source ScreenCapture::SetSource(Source source) {
    Source previous = std::move(CurrentSource());
    CurrentSource() = std::move(source);
    return previous;
}

bool ScreenCapture::HasSource() { return static_cast<bool>(CurrentSource()); }

std::optional<CapturedScreen> ScreenCapture::Capture() {
    if (!CurrentSource()) {
        LogWarning("media: screen capture asked with no presenter");
        return std::nullopt;
    }
    // A source that throws a std::exception counts as no picture, so callers have one failure
    // path.
    try {
        return CurrentSource()();
    } catch (const std::exception& e) {
        LogError("media: screen capture failed: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace engine::media
