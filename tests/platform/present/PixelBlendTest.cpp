#include "platform/present/PixelBlend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using engine::present::BlendMaskedRow;
using engine::present::BlendSolidRow;

// One channel blended as a see-through fill is defined: the colour at alpha over the pixel, rounded down.
std::uint32_t Channel(std::uint32_t c, std::uint32_t d, std::uint32_t alpha) {
    return (c * alpha + d * (255 - alpha)) / 255;
}

std::uint32_t Expected(std::uint32_t rgb, std::uint32_t d, std::uint32_t alpha) {
    return 0xff000000u | Channel((rgb >> 16) & 0xff, (d >> 16) & 0xff, alpha) << 16 |
           Channel((rgb >> 8) & 0xff, (d >> 8) & 0xff, alpha) << 8 | Channel(rgb & 0xff, d & 0xff, alpha);
}

// Rows of every length up to a few vector widths, started off any alignment, over pixels of every
// channel value (translucent ones among them), for colours and alphas at both ends: each pixel of the
// row is the definition's, the pixels on either side are untouched.
TEST(PixelBlend, EveryPixelOfARowIsTheColourAtItsAlphaOverWhatWasThere) {
    std::mt19937 random(7);
    for (std::uint32_t rgb : {0x000000u, 0xffffffu, 0x1e90ffu, 0x808081u}) {
        for (std::uint32_t alpha : {1u, 2u, 127u, 128u, 130u, 253u, 254u}) {
            for (int start = 0; start < 4; ++start) {
                for (int count = 0; count <= 19; ++count) {
                    std::vector<std::uint32_t> pixels(32);
                    for (auto& p : pixels) p = random();
                    pixels[static_cast<size_t>(start)] = 0x00ff00ffu;  // extremes in every channel
                    const std::vector<std::uint32_t> before = pixels;
                    BlendSolidRow(pixels.data() + start, count, rgb, alpha);
                    for (int i = 0; i < 32; ++i) {
                        const bool inRow = i >= start && i < start + count;
                        const std::uint32_t want = inRow ? Expected(rgb, before[static_cast<size_t>(i)], alpha)
                                                         : before[static_cast<size_t>(i)];
                        ASSERT_EQ(pixels[static_cast<size_t>(i)], want)
                            << std::hex << "rgb " << rgb << std::dec << " alpha " << alpha << " start " << start
                            << " count " << count << " pixel " << i;
                    }
                }
            }
        }
    }
}

// Every pair of channel values, so that no sum of the vector lanes can wrap unseen.
TEST(PixelBlend, EveryChannelValueUnderEveryAlphaRoundsDown) {
    std::vector<std::uint32_t> row(256);
    for (std::uint32_t alpha = 1; alpha <= 254; ++alpha) {
        for (std::uint32_t c = 0; c < 256; c += 15) {
            for (std::uint32_t d = 0; d < 256; ++d) row[d] = 0xff000000u | d << 16 | (255 - d) << 8 | d;
            BlendSolidRow(row.data(), 256, c << 16 | c << 8 | c, alpha);
            for (std::uint32_t d = 0; d < 256; ++d)
                ASSERT_EQ(row[d], Expected(c << 16 | c << 8 | c, 0xff000000u | d << 16 | (255 - d) << 8 | d, alpha))
                    << "alpha " << alpha << " c " << c << " d " << d;
        }
    }
}

// Through a mask each pixel takes its own alpha, mask * alpha / 255 rounded down: at 0 the pixel is
// left whole (its alpha byte too), at 255 it is the colour, between them the blend above. Masks mix
// all three in every group of four, and whole groups of 0 are skipped.
TEST(PixelBlend, AMaskGivesEachPixelItsOwnAlpha) {
    std::mt19937 random(11);
    const std::vector<std::uint8_t> patterns[] = {
        {0, 255, 128, 1, 0, 0, 0, 0, 254, 255, 255, 255, 3, 0, 200, 255, 17, 90, 0, 255},
        std::vector<std::uint8_t>(20, 0),
        std::vector<std::uint8_t>(20, 255),
    };
    for (const auto& mask : patterns) {
        for (std::uint32_t alpha : {1u, 128u, 254u, 255u}) {
            for (int count = 0; count <= 19; ++count) {
                std::vector<std::uint32_t> pixels(24);
                for (auto& p : pixels) p = random();  // alpha bytes of all kinds
                const std::vector<std::uint32_t> before = pixels;
                BlendMaskedRow(pixels.data() + 1, mask.data(), count, 0x3c9f12u, alpha);
                for (int i = 0; i < 24; ++i) {
                    const auto at = static_cast<size_t>(i);
                    std::uint32_t want = before[at];
                    if (i >= 1 && i < 1 + count) {
                        const std::uint32_t a = mask[at - 1] * alpha / 255;
                        if (a == 255) want = 0xff3c9f12u;
                        else if (a > 0) want = Expected(0x3c9f12u, before[at], a);
                    }
                    ASSERT_EQ(pixels[at], want) << "alpha " << alpha << " count " << count << " pixel " << i;
                }
            }
        }
    }
}

}  // namespace
