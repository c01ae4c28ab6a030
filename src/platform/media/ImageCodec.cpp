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

bool SizeAllowed(long long width, long long height, long long maxPixels) {
    maxPixels = std::min(maxPixels, kMaxImagePixels);
    return width > 0 && height > 0 && width <= maxPixels && height <= maxPixels && width * height <= maxPixels;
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
    if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin()))
        return ImageFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

namespace {

std::optional<Image> ReadPng(ImageByteView bytes, long long maxPixels, std::string* error) {
    if (bytes.empty()) return Fail(error, "PNG: no data");
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
        return Fail(error, std::string("PNG: ") + png.image.message);
    if (!SizeAllowed(png.image.width, png.image.height, maxPixels)) return Fail(error, "PNG: picture too large");
    png.image.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(png.image.width);
    out.height = static_cast<int>(png.image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, out.pixels.data(), 0, nullptr))
        return Fail(error, std::string("PNG: ") + png.image.message);
    return out;
}

std::optional<Image> ReadJpeg(ImageByteView bytes, long long maxPixels, std::string* error) {
    if (bytes.empty()) return Fail(error, "JPEG: no data");
    TurboJpeg tj(false);
    if (!tj.handle) return Fail(error, "JPEG: decoder unavailable");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.handle, bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace) != 0)
        return Fail(error, "JPEG: " + tj.Error());
    if (!SizeAllowed(width, height, maxPixels)) return Fail(error, "JPEG: picture too large");
    Image out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Image::kChannels);
    if (tjDecompress2(tj.handle, bytes.data(), bytes.size(), out.pixels.data(), width, 0, height, TJPF_RGBA, 0) != 0 &&
        tjGetErrorCode(tj.handle) != TJERR_WARNING)
        return Fail(error, "JPEG: " + tj.Error());
    return out;
}

}  // namespace

std::optional<Image> DecodeImage(ImageByteView bytes, std::string* error) {
    return DecodeImage(bytes, ImageLimits{}, error);
}

std::optional<Image> DecodeImage(ImageByteView bytes, const ImageLimits& limits, std::string* error) {
    std::optional<Image> image;
    switch (DetectImageFormat(bytes)) {
        case ImageFormat::Png:
            image = ReadPng(bytes, limits.maxPixels, error);
            break;
        case ImageFormat::Jpeg:
            image = ReadJpeg(bytes, limits.maxPixels, error);
            break;
        case ImageFormat::Unknown:
            return Fail(error, "not a PNG or JPEG image");
    }
    if (image && limits.fitWidth > 0 && limits.fitHeight > 0)
        *image = ScaleToFit(std::move(*image), limits.fitWidth, limits.fitHeight);
    return image;
}

std::optional<Image> DecodePng(ImageByteView bytes, std::string* error) {
    return ReadPng(bytes, kMaxImagePixels, error);
}

std::optional<Image> DecodeJpeg(ImageByteView bytes, std::string* error) {
    return ReadJpeg(bytes, kMaxImagePixels, error);
}

Image ScaleToFit(Image image, int maxWidth, int maxHeight) {
    if (!image.Valid() || maxWidth <= 0 || maxHeight <= 0 || (image.width <= maxWidth && image.height <= maxHeight))
        return image;
    const double scale =
        std::min(static_cast<double>(maxWidth) / image.width, static_cast<double>(maxHeight) / image.height);
    Image out;
    out.width = std::clamp(static_cast<int>(image.width * scale), 1, maxWidth);
    out.height = std::clamp(static_cast<int>(image.height * scale), 1, maxHeight);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * Image::kChannels);
    // Output pixel (x, y) covers the source columns [x*w/W, (x+1)*w/W) and rows likewise: whole source
    // pixels, each in exactly one output pixel.
    auto from = [](int i, int source, int target) {
        return static_cast<int>(static_cast<long long>(i) * source / target);
    };
    for (int y = 0; y < out.height; ++y) {
        const int y0 = from(y, image.height, out.height), y1 = std::max(y0 + 1, from(y + 1, image.height, out.height));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = from(x, image.width, out.width), x1 = std::max(x0 + 1, from(x + 1, image.width, out.width));
            std::uint64_t r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = image.Pixel(sx, sy);
                    r += std::uint64_t{p[0]} * p[3];
                    g += std::uint64_t{p[1]} * p[3];
                    b += std::uint64_t{p[2]} * p[3];
                    a += p[3];
                }
            }
            const std::uint64_t n = static_cast<std::uint64_t>(y1 - y0) * static_cast<std::uint64_t>(x1 - x0);
            std::uint8_t* q = out.pixels.data() + (static_cast<std::size_t>(y) * out.width + x) * Image::kChannels;
            q[0] = a ? static_cast<std::uint8_t>((r + a / 2) / a) : 0;
            q[1] = a ? static_cast<std::uint8_t>((g + a / 2) / a) : 0;
            q[2] = a ? static_cast<std::uint8_t>((b + a / 2) / a) : 0;
            q[3] = static_cast<std::uint8_t>((a + n / 2) / n);
        }
    }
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
    return EncodeJpeg(image.pixels.data(), image.width, image.height, image.width * Image::kChannels, PixelOrder::Rgba,
                      quality, error);
}

std::optional<ImageBytes> EncodeJpeg(const std::uint8_t* pixels, int width, int height, int pitch, PixelOrder order,
                                     int quality, std::string* error) {
    if (!pixels || width <= 0 || height <= 0 || pitch < width * Image::kChannels)
        return Fail(error, "JPEG: empty or inconsistent image");
    TurboJpeg tj(true);
    if (!tj.handle) return Fail(error, "JPEG: encoder unavailable");
    const int format = order == PixelOrder::Bgrx ? TJPF_BGRX : order == PixelOrder::Xrgb ? TJPF_XRGB : TJPF_RGBA;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(tj.handle, pixels, width, pitch, height, format, &buffer, &size, TJSAMP_420,
                         std::clamp(quality, 1, 100), 0);
    std::unique_ptr<unsigned char, decltype(&tjFree)> owned(buffer, &tjFree);
    if (rc != 0) return Fail(error, "JPEG: " + tj.Error());
    return ImageBytes(buffer, buffer + size);
}

}  // namespace engine::media
