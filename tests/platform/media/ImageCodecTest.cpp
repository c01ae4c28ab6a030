/*
 * Checks the PNG and JPEG codecs by encoding a small generated picture, decoding it again and
 * comparing pixels, exactly for PNG and within margins for JPEG. Damaged, truncated and
 * inconsistent inputs are made from the same picture, and each must be refused with an empty
 * result.
 */
#include "platform/media/ImageCodec.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

using namespace engine::media;

// Left half red, right half blue, bottom row half transparent: enough to catch swapped channels,
// flipped rows and a lost alpha.
Image TestPicture(int width = 16, int height = 8) {
    Image image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel in the order red, green, blue, alpha, row after row from the top.
    image.pixels.resize(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // In a picture 16 wide, the pixel at x 3, y 2 starts at byte (2 * 16 + 3) * 4 = 140.
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * width + x) * 4)];
            bool left = x < width / 2;
            p[0] = left ? 255 : 0;
            p[1] = 0;
            p[2] = left ? 0 : 255;
            p[3] = y == height - 1 ? 128 : 255;
        }
    }
    return image;
}

TEST(ImageCodec, PngRoundTripIsExact) {
    Image picture = TestPicture();
    auto png = EncodePng(picture);
    ASSERT_TRUE(png);
    EXPECT_EQ(DetectImageFormat(*png), ImageFormat::Png);
    auto decoded = DecodeImage(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16);
    EXPECT_EQ(decoded->height, 8);
    EXPECT_EQ(decoded->pixels, picture.pixels);
}

TEST(ImageCodec, JpegRoundTripKeepsColoursAndOrientation) {
    Image picture = TestPicture(32, 16);
    auto jpeg = EncodeJpeg(picture, 95);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(DetectImageFormat(*jpeg), ImageFormat::Jpeg);
    auto decoded = DecodeImage(*jpeg);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 32);
    ASSERT_EQ(decoded->height, 16);
    // The halves meet at column 16, where JPEG compression mixes the colours. Columns 2 and 29 lie
    // well away from it, and the limits of 200 and 60 leave room for the lossy values.
    const std::uint8_t* left = decoded->Pixel(2, 2);
    const std::uint8_t* right = decoded->Pixel(29, 2);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 60);
    EXPECT_LT(right[0], 60);
    EXPECT_GT(right[2], 200);
    EXPECT_EQ(left[3], 255);  // JPEG has no alpha: opaque
}

TEST(ImageCodec, BadBytesAreErrorsNotCrashes) {
    auto png = *EncodePng(TestPicture());
    auto jpeg = *EncodeJpeg(TestPicture());
    std::vector<ImageBytes> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        ImageBytes(png.begin(), png.begin() + 8),                  // PNG signature only
        ImageBytes(png.begin(), png.begin() + png.size() / 2),     // truncated PNG
        ImageBytes(jpeg.begin(), jpeg.begin() + 3),                // JPEG marker only
        ImageBytes(jpeg.begin(), jpeg.begin() + 40),               // JPEG header cut short
    };
    ImageBytes corruptPng = png;
    // The signature and header chunk take the first 33 bytes and stay intact, so the decoder
    // accepts the start and has to notice the damage in what follows.
    for (std::size_t i = 40; i < corruptPng.size(); i += 7) corruptPng[i] ^= 0xa5;
    bad.push_back(corruptPng);
    for (const auto& bytes : bad) {
        std::string error;
        EXPECT_FALSE(DecodeImage(bytes, &error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST(ImageCodec, HugeDeclaredSizeIsRefusedBeforeAllocating) {
    // A PNG header declaring 100000 x 100000 pixels and no data.
    ImageBytes png = *EncodePng(TestPicture(1, 1));
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        // PNG stores numbers with the high byte first: 100000 is 0x000186A0 and is written as 00
        // 01 86 A0.
        for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // Width lies at byte 16 and height at byte 20. At four bytes a pixel this size would need 40
    // GB.
    put32(16, 100000);
    put32(20, 100000);
    // The checksum must match the changed header; with a stale one the decoder could refuse the
    // file for that and the size would go untested.
    put32(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));  // IHDR type and data
    std::string error;
    EXPECT_FALSE(DecodePng(png, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ImageCodec, EncodersRefuseInconsistentImages) {
    Image broken = TestPicture();
    // 16 * 8 * 4 calls for 512 bytes and 511 are left, so an encoder that relied on the dimensions
    // alone would read past the end.
    broken.pixels.pop_back();
    EXPECT_FALSE(EncodePng(broken));
    EXPECT_FALSE(EncodeJpeg(broken));
    EXPECT_FALSE(EncodePng(Image{}));
}

}  // namespace
