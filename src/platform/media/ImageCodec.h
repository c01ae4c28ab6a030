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

// The bounds of one decode. A picture whose header declares more than maxPixels is refused before any
// pixel memory is taken; one larger than fitWidth x fitHeight (both above 0) comes back scaled down to
// fit, its aspect ratio kept, so only what its place on screen can show stays in memory.
struct ImageLimits {
    long long maxPixels{kMaxImagePixels};
    int fitWidth{0};
    int fitHeight{0};
};

// PNG or JPEG, chosen by the signature.
std::optional<Image> DecodeImage(ImageByteView bytes, std::string* error = nullptr);
std::optional<Image> DecodeImage(ImageByteView bytes, const ImageLimits& limits, std::string* error = nullptr);

// The image scaled down to fit maxWidth x maxHeight, aspect ratio kept, each pixel the average of the
// source pixels it covers (weighted by their alpha, so clear pixels do not darken their neighbours). An
// image that already fits, or an invalid one, comes back as it is.
Image ScaleToFit(Image image, int maxWidth, int maxHeight);
std::optional<Image> DecodePng(ImageByteView bytes, std::string* error = nullptr);
// Corrupt-data warnings that still give a whole picture (stray bytes, a truncated scan that the
// decoder fills in) are accepted, as browsers do; fatal errors are not.
std::optional<Image> DecodeJpeg(ImageByteView bytes, std::string* error = nullptr);

// Alpha is kept in PNG and dropped in JPEG. quality 1..100 (clamped); 4:2:0 chroma.
std::optional<ImageBytes> EncodePng(const Image& image, std::string* error = nullptr);
std::optional<ImageBytes> EncodeJpeg(const Image& image, int quality = 90, std::string* error = nullptr);

// The byte order of one 32-bit pixel in memory: Rgba as in Image, Bgrx and Xrgb as a 0xAARRGGBB word
// (SDL's ARGB8888) lies on a little- and a big-endian machine; the X byte is not read.
enum class PixelOrder { Rgba, Bgrx, Xrgb };

// Pixels where they lie: `height` rows of `width` 4-byte pixels, each row `pitch` bytes after the one
// before. The same bytes as EncodeJpeg of the same picture held as an Image.
std::optional<ImageBytes> EncodeJpeg(const std::uint8_t* pixels, int width, int height, int pitch, PixelOrder order,
                                     int quality, std::string* error = nullptr);

}  // namespace engine::media
