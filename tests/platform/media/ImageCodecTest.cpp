#include "platform/media/ImageCodec.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <vector>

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

// A picture past its fit is scaled down, aspect kept, each pixel the alpha-weighted mean of the pixels
// it covers; one that fits comes back as it was; a header past the pixel bound is refused.
TEST(ImageCodec, DecodingWithinBoundsScalesDownToTheFitOrRefuses) {
    Image picture = TestPicture(600, 300);  // left half red, right half blue, last row half clear
    auto png = *EncodePng(picture);
    auto jpeg = *EncodeJpeg(picture, 95);
    struct Case {
        const char* name;
        const ImageBytes& bytes;
        ImageLimits limits;
        int width, height;  // 0: refused
    };
    const Case cases[] = {
        {"png past the fit", png, {.fitWidth = 256, .fitHeight = 256}, 256, 128},
        {"jpeg past the fit", jpeg, {.fitWidth = 256, .fitHeight = 256}, 256, 128},
        {"png fit by height", png, {.fitWidth = 1000, .fitHeight = 100}, 200, 100},
        {"png within the fit", png, {.fitWidth = 600, .fitHeight = 300}, 600, 300},
        {"png at its pixel bound", png, {.maxPixels = 600 * 300}, 600, 300},
        {"png past its pixel bound", png, {.maxPixels = 600 * 300 - 1}, 0, 0},
        {"jpeg past its pixel bound", jpeg, {.maxPixels = 1000, .fitWidth = 10, .fitHeight = 10}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto decoded = DecodeImage(c.bytes, c.limits, &error);
        if (c.width == 0) {
            EXPECT_FALSE(decoded);
            EXPECT_NE(error.find("too large"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->height, c.height);
        EXPECT_TRUE(decoded->Valid());
        const std::uint8_t* left = decoded->Pixel(1, 1);
        const std::uint8_t* right = decoded->Pixel(c.width - 2, 1);
        EXPECT_GT(left[0], 200);
        EXPECT_LT(left[2], 60);
        EXPECT_GT(right[2], 200);
        EXPECT_EQ(left[3], 255);
    }
    EXPECT_EQ(DecodeImage(png, {.fitWidth = 600, .fitHeight = 300})->pixels, picture.pixels);
}

TEST(ImageCodec, ScalingDownAveragesByAlphaSoClearPixelsDoNotDarken) {
    // 4 x 2: the left 2 x 2 block opaque white; the right one opaque red at its top left, clear black elsewhere.
    Image image{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 0)};
    auto set = [&](int x, int y, std::array<std::uint8_t, 4> rgba) {
        std::copy(rgba.begin(), rgba.end(), image.pixels.begin() + (y * 4 + x) * 4);
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) set(x, y, {255, 255, 255, 255});
    set(2, 0, {255, 0, 0, 255});
    Image small = ScaleToFit(image, 2, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(small.pixels.begin(), small.pixels.begin() + 4),
              (std::vector<std::uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(small.pixels.begin() + 4, small.pixels.end()),
              (std::vector<std::uint8_t>{255, 0, 0, 64}));
    // Nothing to do for a picture that fits.
    EXPECT_EQ(ScaleToFit(image, 4, 2).pixels, image.pixels);
}

TEST(ImageCodec, BadBytesAreErrorsNotCrashes) {
    auto png = *EncodePng(TestPicture());
    auto jpeg = *EncodeJpeg(TestPicture());
    std::vector<ImageBytes> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        ImageBytes(png.begin(), png.begin() + 8),               // PNG signature only
        ImageBytes(png.begin(), png.begin() + png.size() / 2),  // truncated PNG
        ImageBytes(jpeg.begin(), jpeg.begin() + 3),             // JPEG marker only
        ImageBytes(jpeg.begin(), jpeg.begin() + 40),            // JPEG header cut short
    };
    ImageBytes corruptPng = png;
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
        for (int i = 0; i < 4; ++i)
            png[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put32(16, 100000);
    put32(20, 100000);
    put32(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));  // IHDR type and data
    std::string error;
    EXPECT_FALSE(DecodePng(png, &error));
    EXPECT_FALSE(error.empty());
}

// Pixels read where they lie (a frame of ARGB words, rows padded) give the very bytes of the same
// picture as an Image, whatever the byte order; a picture of every shade and an odd size reaches the
// encoder's colour conversion and its edge blocks.
TEST(ImageCodec, JpegOfPixelsWhereTheyLieIsTheJpegOfTheImage) {
    constexpr int kWidth = 37, kHeight = 23, kPitch = kWidth * 4 + 12;
    Image picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.pixels.resize(kWidth * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &picture.pixels[static_cast<std::size_t>((y * kWidth + x) * 4)];
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 11);
            p[2] = static_cast<std::uint8_t>((x * y) ^ 0x5a);
            p[3] = 255;
        }
    struct Case {
        PixelOrder order;
        std::array<int, 4> at;  // where red, green, blue and the unread byte go
    };
    for (const Case& c : {Case{PixelOrder::Rgba, {0, 1, 2, 3}}, Case{PixelOrder::Bgrx, {2, 1, 0, 3}},
                          Case{PixelOrder::Xrgb, {1, 2, 3, 0}}}) {
        std::vector<std::uint8_t> laid(static_cast<std::size_t>(kPitch * kHeight), 0xcd);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* p = picture.Pixel(x, y);
                std::uint8_t* q = &laid[static_cast<std::size_t>(y * kPitch + x * 4)];
                for (int i = 0; i < 3; ++i) q[c.at[i]] = p[i];
                q[c.at[3]] = 0x11;  // not read: a JPEG has no alpha
            }
        for (int quality : {10, 90}) {
            auto direct = EncodeJpeg(laid.data(), kWidth, kHeight, kPitch, c.order, quality);
            auto viaImage = EncodeJpeg(picture, quality);
            ASSERT_TRUE(direct && viaImage);
            EXPECT_EQ(*direct, *viaImage) << "order " << static_cast<int>(c.order) << ", quality " << quality;
        }
    }
    EXPECT_FALSE(EncodeJpeg(nullptr, 4, 4, 16, PixelOrder::Bgrx, 10));
    std::vector<std::uint8_t> row(16);
    EXPECT_FALSE(EncodeJpeg(row.data(), 4, 1, 12, PixelOrder::Bgrx, 10)) << "a pitch shorter than a row";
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
