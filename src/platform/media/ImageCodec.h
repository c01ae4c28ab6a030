#pragma once
// JPEG (libjpeg-turbo) and PNG (libpng) to and from Image. Bad bytes give std::nullopt and a reason in
// *error; nothing crashes or throws. Pictures larger than kMaxImagePixels are refused before any pixel
// memory is taken, so a hostile header cannot exhaust memory.

#include "platform/media/Image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::media {

using ImageBytes = std::vector<std::uint8_t>;
using ImageByteView = std::span<const std::uint8_t>;

constexpr long long kMaxImagePixels = 64LL * 1024 * 1024;

enum class ImageFormat { Unknown, Png, Jpeg };

// By the file signature.
ImageFormat DetectImageFormat(ImageByteView bytes);

// PNG or JPEG, chosen by the signature.
std::optional<Image> DecodeImage(ImageByteView bytes, std::string* error = nullptr);
std::optional<Image> DecodePng(ImageByteView bytes, std::string* error = nullptr);
// Corrupt-data warnings that still give a whole picture (stray bytes, a truncated scan that the
// decoder fills in) are accepted, as browsers do; fatal errors are not.
std::optional<Image> DecodeJpeg(ImageByteView bytes, std::string* error = nullptr);

// Alpha is kept in PNG and dropped in JPEG. quality 1..100 (clamped); 4:2:0 chroma.
std::optional<ImageBytes> EncodePng(const Image& image, std::string* error = nullptr);
std::optional<ImageBytes> EncodeJpeg(const Image& image, int quality = 90, std::string* error = nullptr);

}  // namespace engine::media
