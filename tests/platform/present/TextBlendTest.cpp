#include "platform/present/FontCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using engine::present::FontCache;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr NewImage(int w, int h) {
    return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface};
}

std::uint32_t* Row(SDL_Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch);
}

// What the presenter's software renderer writes for a blended copy of `image` at (x, y) in `clip`.
void RendererCopy(SDL_Surface& image, SDL_Surface& target, int x, int y, const SDL_Rect* clip) {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(&target);
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, &image);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (clip) SDL_RenderSetClipRect(renderer, clip);
    const SDL_FRect to{static_cast<float>(x), static_cast<float>(y), static_cast<float>(image.w),
                       static_cast<float>(image.h)};
    SDL_RenderCopyF(renderer, texture, nullptr, &to);
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
}

void ExpectSameBytes(SDL_Surface& a, SDL_Surface& b) {
    long differing = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (Row(a, y)[x] != Row(b, y)[x] && differing++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << std::hex << ": renderer " << Row(a, y)[x] << ", ours "
                              << Row(b, y)[x];
    EXPECT_EQ(differing, 0);
}

// The whole of `image` blended at the origin by the renderer and by us, onto equal targets.
void BlendWholeBothWays(SDL_Surface& image, SDL_Surface& byRenderer, SDL_Surface& ours, bool oneColour) {
    RendererCopy(image, byRenderer, 0, 0, nullptr);
    const FontCache::Run run = FontCache::RunOf(&image);
    ASSERT_EQ(run.oneColour, oneColour);
    FontCache::Blend(run, ours, 0, 0, {0, 0, image.w, image.h});
    ExpectSameBytes(byRenderer, ours);
}

// Every alpha against every source and target value of a channel, and every alpha against every
// target alpha: the red channel runs through all of them, green and blue carry other values. The
// alpha changes from pixel to pixel along a row, so that pixels blended side by side differ.
TEST(TextBlend, WritesTheRenderersBytesForEveryAlphaSourceAndTarget) {
    constexpr int kSide = 1024;  // a tile holds 16 alphas x 256 sources x 256 targets
    for (int tile = 0; tile < 16; ++tile) {
        SurfacePtr image = NewImage(kSide, kSide), byRenderer = NewImage(kSide, kSide), ours = NewImage(kSide, kSide);
        for (int i = 0; i < kSide * kSide; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(tile * 16 + (i & 15)), s = (i >> 4) & 255,
                                d = (i >> 12) & 255;
            Row(*image, i / kSide)[i % kSide] = a << 24 | s << 16 | (s ^ 0x5a) << 8 | (255 - s);
            Row(*byRenderer, i / kSide)[i % kSide] = d << 24 | d << 16 | (d ^ 0xa5) << 8 | (255 - d);
        }
        std::memcpy(ours->pixels, byRenderer->pixels, static_cast<size_t>(kSide) * static_cast<size_t>(ours->pitch));
        SCOPED_TRACE(tile);
        BlendWholeBothWays(*image, *byRenderer, *ours, false);
    }
}

// A run of one colour (as the font draws text) is blended from its alpha alone: every colour value
// of a channel against every alpha and target value, alphas changing from pixel to pixel.
TEST(TextBlend, ARunOfOneColourWritesTheRenderersBytesForEveryColourAlphaAndTarget) {
    constexpr int kSide = 256;  // alpha across (in a shuffled order), target down
    for (std::uint32_t c = 0; c < 256; ++c) {
        SurfacePtr image = NewImage(kSide, kSide), byRenderer = NewImage(kSide, kSide), ours = NewImage(kSide, kSide);
        const std::uint32_t rgb = c << 16 | (c ^ 0x5a) << 8 | (255 - c);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const auto a = static_cast<std::uint32_t>(x * 167) & 255, d = static_cast<std::uint32_t>(y);
                Row(*image, y)[x] = a << 24 | rgb;
                Row(*byRenderer, y)[x] = Row(*ours, y)[x] = d << 24 | d << 16 | (d ^ 0xa5) << 8 | (255 - d);
            }
        SCOPED_TRACE(c);
        BlendWholeBothWays(*image, *byRenderer, *ours, true);
        if (HasFailure()) return;
    }
}

// A run partly off the frame or cut by a clip, with clear gaps in its rows, lands where the
// renderer puts it and nowhere else.
TEST(TextBlend, PlacesAndClipsARunAsTheRendererDoes) {
    for (const bool oneColour : {false, true}) {
        SCOPED_TRACE(oneColour ? "one colour" : "many colours");
        SurfacePtr image = NewImage(23, 11);
        for (int y = 0; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x) {
                const std::uint32_t a =
                    (x % 5 == 0 || y == 4) ? 0 : static_cast<std::uint32_t>((x * 37 + y * 91) % 256);
                const std::uint32_t rgb = oneColour ? 0x8040c0u
                                                    : static_cast<std::uint32_t>(x * 11) << 16 |
                                                          static_cast<std::uint32_t>(y * 23) << 8 | 0x40;
                Row(*image, y)[x] = a << 24 | rgb;
            }
        const FontCache::Run run = FontCache::RunOf(image.get());
        ASSERT_EQ(run.oneColour, oneColour);
        struct Case {
            int x, y;
            SDL_Rect clip;
        };
        const SDL_Rect whole{0, 0, 40, 30};
        const Case cases[] = {
            {3, 2, whole},        {-7, -4, whole}, {30, 25, whole},         {5, 5, {9, 7, 6, 4}},
            {5, 5, {0, 0, 5, 5}}, {-30, 0, whole}, {-2, 1, {0, 0, 17, 30}},
        };
        // Targets: shaded, plain (twice: a one-colour run keeps what it blended over a plain target),
        // another plain one, and plain but for one pixel under the ink.
        enum class Under { Shaded, Plain, OtherPlain, Dotted };
        for (const Under under :
             {Under::Shaded, Under::Plain, Under::Plain, Under::OtherPlain, Under::Dotted, Under::Plain})
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << "target " << static_cast<int>(under) << " at " << c.x << "," << c.y << " clip "
                             << c.clip.x << "," << c.clip.y << " " << c.clip.w << "x" << c.clip.h);
                SurfacePtr byRenderer = NewImage(whole.w, whole.h), ours = NewImage(whole.w, whole.h);
                const std::uint32_t plain = under == Under::OtherPlain ? 0x80c0a060u : 0xff102030u;
                for (int y = 0; y < whole.h; ++y)
                    for (int x = 0; x < whole.w; ++x)
                        Row(*byRenderer, y)[x] = Row(*ours, y)[x] =
                            under == Under::Shaded ? 0xff102030u + static_cast<std::uint32_t>(x * 3 + y) : plain;
                const int dotX = std::clamp(c.x + 11, 0, whole.w - 1), dotY = std::clamp(c.y + 3, 0, whole.h - 1);
                if (under == Under::Dotted) Row(*byRenderer, dotY)[dotX] = Row(*ours, dotY)[dotX] = 0xff000000u;
                RendererCopy(*image, *byRenderer, c.x, c.y, &c.clip);
                FontCache::Blend(run, *ours, c.x, c.y, c.clip);
                ExpectSameBytes(*byRenderer, *ours);
                // Over a plain target a one-colour run can also write its area whole, whatever it held.
                const SDL_Rect box{c.x, c.y, image->w, image->h};
                SDL_Rect area{}, cut{};
                if (!oneColour || under == Under::Shaded || under == Under::Dotted ||
                    !SDL_IntersectRect(&box, &c.clip, &cut) || !SDL_IntersectRect(&cut, &whole, &area))
                    continue;
                for (int y = area.y; y < area.y + area.h; ++y)
                    for (int x = area.x; x < area.x + area.w; ++x)
                        Row(*ours, y)[x] = 0x5a5a5a5au ^ static_cast<std::uint32_t>(x * 977 + y);
                FontCache::WriteOverPlain(run, *ours, c.x, c.y, area, plain);
                ExpectSameBytes(*byRenderer, *ours);
            }
    }
}

}  // namespace
