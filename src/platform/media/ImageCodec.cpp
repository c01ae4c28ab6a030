/*
 * Converts between compressed PNG or JPEG bytes and tightly packed RGBA pixels. Decoding picks a
 * codec from the leading bytes, reads the header, checks the size, and only then allocates the
 * pixel buffer. Encoding first checks that the buffer matches the stated size. Library state lives
 * in small owning wrappers, so early returns release it, and failures go through one helper that
 * fills the optional reason.
 */
#include "platform/media/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine::media {
namespace {

// Returning nullopt_t lets one return statement serve functions with different optional types. A
// null error pointer just drops the reason.
std::nullopt_t Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// Checking each side first keeps the product within long long: both are at most 67,108,864, so it
// cannot pass 2^52. 8192 x 8192 is exactly the limit and passes; 8193 x 8192 does not.
bool SizeAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

// Sole owner of a turbojpeg handle; copying is deleted because two owners would destroy it twice.
// Creation can fail and leave the handle null, so callers test it before use.
struct TurboJpeg {
    explicit TurboJpeg(bool compress) : handle(compress ? tjInitCompress() : tjInitDecompress()) {}
    ~TurboJpeg() {
        if (handle) tjDestroy(handle);
    }
    TurboJpeg(const TurboJpeg&) = delete;
    TurboJpeg& operator=(const TurboJpeg&) = delete;
    std::string Error() const { return tjGetErrorStr2(handle); }
    tjhandle handle;
};

// libpng's simplified API wants a zeroed struct with the version set before the first call.
// Freeing in the destructor covers a return between beginning and finishing a read, when libpng
// still holds state.
struct PngImage {
    PngImage() {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    png_image image;
};

}  // namespace

ImageFormat DetectImageFormat(ImageByteView bytes) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test must come first, because std::equal reads eight bytes from the input.
    // Shorter data ends up as Unknown.
    if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) return ImageFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

std::optional<Image> DecodeImage(ImageByteView bytes, std::string* error) {
    switch (DetectImageFormat(bytes)) {
        case ImageFormat::Png: return DecodePng(bytes, error);
        case ImageFormat::Jpeg: return DecodeJpeg(bytes, error);
        case ImageFormat::Unknown: break;
    }
    return Fail(error, "not a PNG or JPEG image");
}

std::optional<Image> DecodePng(ImageByteView bytes, std::string* error) {
    if (bytes.empty()) return Fail(error, "PNG: no data");
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
        return Fail(error, std::string("PNG: ") + png.image.message);
    if (!SizeAllowed(png.image.width, png.image.height)) return Fail(error, "PNG: picture too large");
    // Chosen after the header read, this makes libpng convert palette, gray or other layouts to
    // RGBA. PNG_IMAGE_SIZE below depends on it.
    png.image.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(png.image.width);
    out.height = static_cast<int>(png.image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, out.pixels.data(), 0, nullptr))
        return Fail(error, std::string("PNG: ") + png.image.message);
    return out;
}

std::optional<Image> DecodeJpeg(ImageByteView bytes, std::string* error) {
    if (bytes.empty()) return Fail(error, "JPEG: no data");
    TurboJpeg tj(false);
    if (!tj.handle) return Fail(error, "JPEG: decoder unavailable");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.handle, bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace) != 0)
        return Fail(error, "JPEG: " + tj.Error());
    if (!SizeAllowed(width, height)) return Fail(error, "JPEG: picture too large");
    Image out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Image::kChannels);
    // Pitch 0 means packed rows. A warning also returns nonzero, so the error code decides whether
    // the picture is kept.
    if (tjDecompress2(tj.handle, bytes.data(), bytes.size(), out.pixels.data(), width, 0, height, TJPF_RGBA, 0) != 0 &&
        tjGetErrorCode(tj.handle) != TJERR_WARNING)
        return Fail(error, "JPEG: " + tj.Error());
    return out;
}

std::optional<ImageBytes> EncodePng(const Image& image, std::string* error) {
    if (!image.Valid()) return Fail(error, "PNG: empty or inconsistent image");
    PngImage png;
    png.image.width = static_cast<png_uint_32>(image.width);
    png.image.height = static_cast<png_uint_32>(image.height);
    png.image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer this call only works out the size; the second call writes the data.
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
        return Fail(error, std::string("PNG: ") + png.image.message);
    ImageBytes out(size);
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, image.pixels.data(), 0, nullptr))
        return Fail(error, std::string("PNG: ") + png.image.message);
    out.resize(size);
    return out;
}

std::optional<ImageBytes> EncodeJpeg(const Image& image, int quality, std::string* error) {
    if (!image.Valid()) return Fail(error, "JPEG: empty or inconsistent image");
    TurboJpeg tj(true);
    if (!tj.handle) return Fail(error, "JPEG: encoder unavailable");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(tj.handle, image.pixels.data(), image.width, 0, image.height, TJPF_RGBA, &buffer, &size,
                         TJSAMP_420, std::clamp(quality, 1, 100), 0);
    // Ownership is taken before rc is checked, so a buffer turbojpeg allocated goes back through
    // tjFree on failure as well as after the copy below.
    std::unique_ptr<unsigned char, decltype(&tjFree)> owned(buffer, &tjFree);
    if (rc != 0) return Fail(error, "JPEG: " + tj.Error());
    return ImageBytes(buffer, buffer + size);
}

}  // namespace engine::media
