/*
 * Reads and draws QR codes through ZXing. Both readers check their input, wrap the pixels in a
 * view without copying them and share one helper, which turns a library exception into a log line
 * and an empty result. Drawing expands the writer's bit matrix into opaque black and white pixels.
 */
#include "platform/media/QrCode.h"

#include "platform/engine/Log.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <exception>

namespace engine::media {
namespace {

std::optional<std::string> Read(const ZXing::ImageView& view) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // This and the rotation hint trade speed for finding codes that are hard to read or turned
    // sideways.
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    try {
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        if (!result.isValid()) return std::nullopt;
        return result.text();
    } catch (const std::exception& e) {
        LogWarning("qr: the decoder failed: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> QrCode::Decode(const Image& frame) {
    if (!frame.Valid()) {
        LogWarning("qr: frame of {}x{} with {} bytes is not a picture", frame.width, frame.height, frame.pixels.size());
        return std::nullopt;
    }
    // RGBX makes ZXing skip the fourth byte, so alpha plays no part in the reading.
    return Read(ZXing::ImageView(frame.pixels.data(), frame.width, frame.height, ZXing::ImageFormat::RGBX));
}

std::optional<std::string> QrCode::DecodeGray(const std::uint8_t* pixels, int width, int height, int stride) {
    // A stride above the width allows padded rows; a smaller one would make rows overlap.
    if (!pixels || width <= 0 || height <= 0 || stride < width) return std::nullopt;
    return Read(ZXing::ImageView(pixels, width, height, ZXing::ImageFormat::Lum, stride));
}

std::optional<Image> QrCode::Encode(std::string_view text, int size, int margin) {
    // The smallest QR code has 21 modules a side, so fewer pixels could not show each module.
    if (size < 21 || size > 4096 || margin < 0) return std::nullopt;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setMargin(margin).setEncoding(ZXing::CharacterSet::UTF8);
        const ZXing::BitMatrix bits = writer.encode(std::string(text), size, size);
        Image image;
        // The size comes from the matrix, not from the argument, so the buffer and loops match
        // what the writer returned.
        image.width = bits.width();
        image.height = bits.height();
        image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t v = bits.get(x, y) ? 0 : 255;
                std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
        }
        return image;
    } catch (const std::exception& e) {
        LogWarning("qr: cannot encode {} bytes: {}", text.size(), e.what());
        return std::nullopt;
    }
}

}  // namespace engine::media
