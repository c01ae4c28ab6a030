/*
 * Checks that a captured frame reads as an opaque RGBA picture, encodes to the same JPEG as that
 * picture, and keeps its pixel memory alive. ArgbFrame fills a padded buffer from three channel
 * formulas, and the tests use the same formulas as the expected values.
 */
#include "platform/media/ScreenCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace engine::media;

// A frame as the presenter draws it: ARGB words, rows padded, a clear alpha the screen does not have.
struct ArgbFrame {
    // The pitch is 21 * 4 + 8 = 92 bytes, so a reader that steps by 84 would drift further off
    // with each row.
    static constexpr int kWidth = 21, kHeight = 13, kPitch = kWidth * 4 + 8;
    std::shared_ptr<std::vector<std::uint8_t>> bytes =
        std::make_shared<std::vector<std::uint8_t>>(kPitch * kHeight, 0xee);

    ArgbFrame() {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Pixel (2, 1) has red 24, green 19 and blue 5, giving 0x40181305. The 0x40 alpha
                // must come out as 255.
                const std::uint32_t word = 0x40000000u | Red(x, y) << 16 | Green(x, y) << 8 | Blue(x, y);
                // Stores the word in the machine's byte order, without needing the byte buffer to
                // be aligned for it.
                std::memcpy(bytes->data() + y * kPitch + x * 4, &word, 4);
            }
    }
    // At this size the largest values are 240, 228 and 243, so the masks change nothing; a larger
    // frame would wrap.
    static std::uint32_t Red(int x, int y) { return static_cast<std::uint32_t>(x * 12) & 0xff; }
    static std::uint32_t Green(int x, int y) { return static_cast<std::uint32_t>(y * 19) & 0xff; }
    static std::uint32_t Blue(int x, int y) { return static_cast<std::uint32_t>(x * y + 3) & 0xff; }
    CapturedScreen Capture() const { return CapturedScreen(bytes, bytes->data(), kWidth, kHeight, kPitch); }
};

TEST(CapturedScreen, AFrameAsDrawnReadsAsTheOpaqueRgbaPictureAndItsJpeg) {
    ArgbFrame frame;
    const CapturedScreen shot = frame.Capture();
    EXPECT_EQ(shot.width(), ArgbFrame::kWidth);
    EXPECT_EQ(shot.height(), ArgbFrame::kHeight);
    const Image picture = shot.ToImage();
    ASSERT_TRUE(picture.Valid());
    for (int y = 0; y < ArgbFrame::kHeight; ++y)
        for (int x = 0; x < ArgbFrame::kWidth; ++x) {
            const std::uint8_t* p = picture.Pixel(x, y);
            ASSERT_EQ(p[0], ArgbFrame::Red(x, y)) << x << "," << y;
            ASSERT_EQ(p[1], ArgbFrame::Green(x, y)) << x << "," << y;
            ASSERT_EQ(p[2], ArgbFrame::Blue(x, y)) << x << "," << y;
            ASSERT_EQ(p[3], 255) << "the screen is opaque";
        }
    // The recorder encodes from the frame itself: the file is the one the picture gives.
    auto direct = shot.EncodeJpeg(10);
    auto viaPicture = EncodeJpeg(picture, 10);
    ASSERT_TRUE(direct && viaPicture);
    EXPECT_EQ(*direct, *viaPicture);
}

TEST(CapturedScreen, AHeldPictureIsItsOwnAndKeepsTheFrameAlive) {
    Image plain;
    plain.width = 2;
    plain.height = 1;
    plain.pixels = {1, 2, 3, 255, 4, 5, 6, 255};
    const CapturedScreen held = plain;
    EXPECT_EQ(held.ToImage().pixels, plain.pixels);
    EXPECT_EQ(*held.EncodeJpeg(10), *EncodeJpeg(plain, 10));

    // Watches the buffer without owning it, so it expires as soon as the last real owner is gone.
    std::weak_ptr<std::vector<std::uint8_t>> bytes;
    std::optional<CapturedScreen> shot;
    {
        // Leaves scope at the end of this block, which makes the capture the only owner left.
        ArgbFrame frame;
        bytes = frame.bytes;
        shot = frame.Capture();
    }
    EXPECT_FALSE(bytes.expired()) << "the capture holds the frame it took";
    shot.reset();
    EXPECT_TRUE(bytes.expired());
}

}  // namespace
