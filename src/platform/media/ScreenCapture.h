#pragma once
// The screen as a picture: the last frame the presenter drew. The presenter installs the source when
// it starts; without one (the headless loop, most tests) there is no picture and callers take the
// failure path. A test may install a source of its own.
//
// Capturing costs the frame next to nothing: the presenter hands over the frame it drew, as SDL drew
// it (32-bit ARGB words), and draws its next frame elsewhere, so nothing is copied or converted on the
// main thread. Turning the capture into RGBA or JPEG is left to whoever needs the picture, on any
// thread; the captured pixels never change while a capture holds them.

#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::media {

class CapturedScreen {
public:
    // A picture held as it is (a test's source, a blank screen).
    CapturedScreen(Image image);  // NOLINT: a source may hand back a plain Image
    // `height` rows of `width` ARGB8888 words, `pitch` bytes apart, kept alive and unchanged by `owner`.
    CapturedScreen(std::shared_ptr<const void> owner, const std::uint8_t* argb, int width, int height, int pitch);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // RGBA, opaque for a presenter's frame.
    Image ToImage() const;
    // The same bytes as EncodeJpeg(ToImage(), quality), read straight from the captured pixels.
    std::optional<ImageBytes> EncodeJpeg(int quality, std::string* error = nullptr) const;

private:
    Image m_image;  // a picture held as it is; empty for a presenter's frame
    std::shared_ptr<const void> m_owner;
    const std::uint8_t* m_argb{nullptr};
    int m_width{0};
    int m_height{0};
    int m_pitch{0};
};

class ScreenCapture {
public:
    using Source = std::function<std::optional<CapturedScreen>()>;

    // Returns the previous source; null removes it.
    static Source SetSource(Source source);
    static bool HasSource();
    // The last drawn frame, or nothing without a source.
    static std::optional<CapturedScreen> Capture();
};

}  // namespace engine::media
