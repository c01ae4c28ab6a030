#pragma once
// Fonts by pixel size and weight (DejaVu Sans and Sans Bold), and the images and widths of drawn
// text runs, kept while they are drawn: a run not drawn for a while is let go (EndFrame), and past a
// memory budget the least recently drawn go first, so a counter that changes every frame does not
// pile up images.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>
#include <cstddef>

namespace engine::present {

class FontCache {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // False (logged) when TTF cannot start or the fonts are missing.
    bool Open();
    bool isOpen() const { return m_open; }

    // The font at this pixel size (clamped to 1..512), or null.
    TTF_Font* Font(int pixelSize, bool bold);
    // Width in pixels of a run at that size; 0 for an empty run.
    int Width(std::string_view text, int pixelSize, bool bold);
    int LineHeight(int pixelSize, bool bold);

    // A drawn run: its pixels (ARGB8888, the colour and its alpha drawn in) and, row by row, the
    // stretches holding any ink, so that drawing it visits only those. A run whose ink is all of one
    // colour (as the font draws it) also keeps just the alpha of its stretches, one after the other,
    // each padded with clear pixels to a multiple of four: drawing reads a quarter of the bytes, in
    // order.
    struct Span {
        int row;
        int x0;
        int x1;         // one past the last inked pixel
        int offset{0};  // where its alpha starts in Run::alpha
    };
    struct Run {
        SDL_Surface* surface{nullptr};
        std::vector<Span> spans;
        bool oneColour{false};
        std::uint32_t rgb{0};
        std::vector<std::uint8_t> alpha;
        // A text is mostly drawn over one plain colour, the same every frame: each row from its first
        // to its last ink (`lines`, offsets into blendedOver) as last blended over a plain target of
        // `over`, copied while it holds.
        std::vector<Span> lines;
        mutable bool hasOver{false};
        mutable std::uint32_t over{0};
        mutable std::vector<std::uint32_t> blendedOver;
    };
    // A run of an ARGB8888 image (kept by the run, not owned): its stretches, and its alpha when its
    // ink is all of one colour.
    static Run RunOf(SDL_Surface* image);

    // The stretches of an ARGB8888 image that hold ink (alpha not zero), row by row, left to right;
    // stretches less than kMinGap clear pixels apart are one (blending a clear pixel changes nothing).
    static constexpr int kMinGap = 8;
    static std::vector<Span> InkSpans(const SDL_Surface& image);
    // Blends a run onto an ARGB8888 target with its top-left at (x, y), within `bounds`, with the very
    // bytes SDL's software renderer writes for a blended copy of the run (colour channels
    // s * a / 256 + d * (255 - a) / 256, each rounded down; the target's alpha a * 255 / 256 + its own
    // alpha * (255 - a) / 256; an opaque pixel is copied whole; a clear one leaves the target be). The
    // renderer visits every pixel of the run; this visits only the ink.
    static void Blend(const Run& run, SDL_Surface& target, int x, int y, const SDL_Rect& bounds);
    // Writes every pixel of `area` (inside the target) as a plain fill of `plain` with a one-colour
    // run blended over it at (x, y): what filling the area and then blending would leave, written once
    // and without reading the target.
    static void WriteOverPlain(const Run& run, SDL_Surface& target, int x, int y, const SDL_Rect& area,
                               std::uint32_t plain);

    // The image of a run in its colour (alpha included), or null for an empty run or a failure.
    const Run* RunImage(const std::string& text, int pixelSize, bool bold, SDL_Color color);

    // Drops images not used for a number of frames.
    void EndFrame();
    // Drops every image.
    void DropTextures();

private:
    // Blend of a one-colour run over a target that is one plain value under all its ink: the
    // stretches as blended over that value (worked out once for it). False when the target is not plain.
    // The lines of a one-colour run as blended over `plain`, worked out when the value changes.
    static const std::uint32_t* BlendedOver(const Run& run, std::uint32_t plain);
    static bool CopyBlendedOver(const Run& run, std::uint8_t* dstBase, int pitch, int x, int y, int left, int right,
                                int top, int bottom);

    struct Entry {
        Run run;
        std::uint64_t lastUsed{0};
    };
    static std::size_t BytesOf(const Entry& e);
    using Key = std::tuple<std::string, int, bool, std::uint32_t>;
    using WidthKey = std::tuple<std::string, int, bool>;

    static constexpr std::uint64_t kKeepFrames = 60;
    static constexpr std::size_t kTextureBudgetBytes = 8u << 20;
    static constexpr std::size_t kMaxWidths = 4096;

    void Evict(std::map<Key, Entry>::iterator it);

    bool m_open{false};
    bool m_ttfStarted{false};
    std::unordered_map<int, TTF_Font*> m_fonts;
    std::map<Key, Entry> m_runs;
    std::size_t m_runBytes{0};
    std::map<WidthKey, int> m_widths;
    std::uint64_t m_frame{0};
};

}  // namespace engine::present
