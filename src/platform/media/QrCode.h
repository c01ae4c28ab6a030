#pragma once
// QR codes in camera frames (ZXing-C++). Decode reads the first QR code of a frame; Encode draws one,
// for test pictures and for the synthetic camera.

#include "platform/media/Image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::media {

class QrCode {
public:
    // The code's text (UTF-8), or an empty optional when the frame holds no readable QR code or is not a
    // valid picture. Never throws.
    static std::optional<std::string> Decode(const Image& frame);
    // The same on 8-bit gray pixels, rows `stride` bytes apart.
    static std::optional<std::string> DecodeGray(const std::uint8_t* pixels, int width, int height, int stride);

    // A black-on-white code of `size` x `size` pixels with a quiet zone of `margin` modules. Empty
    // optional when the text does not fit in a QR code or the size is not 21..4096.
    static std::optional<Image> Encode(std::string_view text, int size, int margin = 2);
};

}  // namespace engine::media
