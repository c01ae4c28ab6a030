#include "platform/present/HeldFills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

namespace {

using engine::present::HeldFills;
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int kW = 37, kH = 23;

SurfacePtr NewFrame() {
    return {SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface};
}

std::uint32_t& At(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}

void Fill(SDL_Surface& s, const SDL_Rect& r, std::uint32_t pixel) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) At(s, x, y) = pixel;
}

// Something that reads what is under it: each pixel of the area becomes a mix of its old value.
void Smudge(SDL_Surface& s, const SDL_Rect& r, std::uint32_t salt) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) At(s, x, y) = At(s, x, y) * 2654435761u + salt;
}

SDL_Rect RandomRect(std::mt19937& rng) {
    std::uniform_int_distribution<int> xs(0, kW - 1), ys(0, kH - 1);
    // Whole-frame and one-pixel boxes turn up as often as any.
    switch (rng() % 6) {
        case 0:
            return {0, 0, kW, kH};
        case 1:
            return {xs(rng), ys(rng), 1, 1};
        default: {
            const int x = xs(rng), y = ys(rng);
            return {x, y, 1 + static_cast<int>(rng() % static_cast<unsigned>(kW - x)),
                    1 + static_cast<int>(rng() % static_cast<unsigned>(kH - y))};
        }
    }
}

// What a caller handed an area writes: every pixel, whatever was there.
void Paint(SDL_Surface& s, const SDL_Rect& r, std::uint32_t salt) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) At(s, x, y) = salt ^ static_cast<std::uint32_t>(x * 31 + y * 1009);
}

// Held fills, flushed before each smudge and at the end, leave the same frame as fills written at once,
// over random sequences of overlapping, nested, repeated and whole-frame boxes, with every box held or
// none, and the larger ones held or kept out of the held ones. An area handed over (TakePlain) holds
// just the value given for it, and the fills leave what is written there afterwards be.
TEST(HeldFills, LeaveTheFrameThatWritingEachFillAtOnceLeaves) {
    int taken = 0;
    std::mt19937 rng(20261228);
    struct Sizes {
        int held, hole;
    };
    const Sizes sizes[] = {
        {1, 1}, {30, 1}, {30, 200}, {200, 30}, {HeldFills::kQuarterOfTheFrame, 40}, {kW * kH + 1, kW * kH + 1}};
    for (int sequence = 0; sequence < 6000; ++sequence) {
        SurfacePtr direct = NewFrame(), held = NewFrame();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                At(*direct, x, y) = At(*held, x, y) = 0x01020304u * static_cast<std::uint32_t>(x + y * kW);
        HeldFills fills(sizes[sequence % 6].held, sizes[sequence % 6].hole);
        const int steps = 1 + static_cast<int>(rng() % 14);
        for (int step = 0; step < steps; ++step) {
            const SDL_Rect r = RandomRect(rng);
            const std::uint32_t value = static_cast<std::uint32_t>(rng());
            const unsigned op = rng() % 6;
            std::uint32_t plain = 0;
            if (op < 4) {
                Fill(*direct, r, value);
                fills.Fill(*held, r, value);
            } else if (op == 5 && fills.TakePlain(r, plain)) {
                ++taken;
                for (int y = r.y; y < r.y + r.h; ++y)
                    for (int x = r.x; x < r.x + r.w; ++x)
                        ASSERT_EQ(At(*direct, x, y), plain) << "sequence " << sequence << " at " << x << "," << y;
                Paint(*direct, r, value);
                Paint(*held, r, value);
            } else {
                Smudge(*direct, r, value);
                fills.Flush(*held, r);
                Smudge(*held, r, value);
            }
        }
        fills.FlushAll(*held);
        ASSERT_TRUE(fills.empty());
        ASSERT_EQ(std::memcmp(direct->pixels, held->pixels, static_cast<size_t>(kH * direct->pitch)), 0)
            << "sequence " << sequence;
    }
    EXPECT_GT(taken, 500);  // the handing over was tried, not refused every time
}

// A long run of held fills is written out as it grows past what is held, and still lands the same.
TEST(HeldFills, ManyFillsAreWrittenOutAsTheyComeAndStillLandTheSame) {
    SurfacePtr direct = NewFrame(), held = NewFrame();
    HeldFills fills(1, 1);
    for (std::uint32_t i = 0; i < 1000; ++i) {
        const SDL_Rect r{static_cast<int>(i % kW), static_cast<int>(i % kH), kW - static_cast<int>(i % kW),
                         1 + static_cast<int>(i % 3)};
        const SDL_Rect cut{r.x, r.y, r.w, std::min(r.h, kH - r.y)};
        Fill(*direct, cut, 0xff000000u | i);
        fills.Fill(*held, cut, 0xff000000u | i);
    }
    fills.FlushAll(*held);
    EXPECT_EQ(std::memcmp(direct->pixels, held->pixels, static_cast<size_t>(kH * direct->pitch)), 0);
}

}  // namespace
