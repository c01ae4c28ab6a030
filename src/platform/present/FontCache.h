#pragma once
// Fonts by pixel size and weight (DejaVu Sans and Sans Bold), and the textures and widths of drawn
// text runs, kept while they are drawn: a run not drawn for a while is let go (EndFrame), and past a
// memory budget the least recently drawn go first, so a counter that changes every frame does not
// pile up textures.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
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

    // The texture of a run in its colour (alpha included), or null for an empty run or a failure.
    // The colour is drawn into the texture: SDL's software renderer blits a texture with a colour or
    // alpha modulation an order of magnitude slower than a plain one.
    SDL_Texture* RunTexture(SDL_Renderer* renderer, const std::string& text, int pixelSize, bool bold, SDL_Color color,
                            int* w, int* h);

    // Drops textures not used for a number of frames.
    void EndFrame();
    // Drops every texture (the renderer is going away).
    void DropTextures();

private:
    struct Entry {
        SDL_Texture* texture{nullptr};
        int w{0};
        int h{0};
        std::uint64_t lastUsed{0};
    };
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
