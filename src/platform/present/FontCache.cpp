#include "platform/present/FontCache.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace engine::present {

FontCache::~FontCache() {
    DropTextures();
    for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
    m_fonts.clear();
    if (m_ttfStarted) TTF_Quit();
}

bool FontCache::Open() {
    if (m_open) return true;
    if (!m_ttfStarted) {
        if (TTF_Init() != 0) {
            LogError("present: fonts cannot start: {}", TTF_GetError());
            return false;
        }
        m_ttfStarted = true;
    }
    m_open = true;
    if (!Font(14, false) || !Font(14, true)) {
        m_open = false;
        return false;
    }
    return true;
}

TTF_Font* FontCache::Font(int pixelSize, bool bold) {
    if (!m_open) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(bold ? kBoldPath : kRegularPath, pixelSize);
    if (!font) {
        LogError("present: font {} at {} px: {}", bold ? kBoldPath : kRegularPath, pixelSize, TTF_GetError());
        return nullptr;
    }
    m_fonts.emplace(key, font);
    return font;
}

int FontCache::Width(std::string_view text, int pixelSize, bool bold) {
    if (text.empty()) return 0;
    WidthKey key{std::string(text), pixelSize, bold};
    if (auto it = m_widths.find(key); it != m_widths.end()) return it->second;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, std::get<0>(key).c_str(), &w, &h) != 0) return 0;
    if (m_widths.size() >= kMaxWidths) m_widths.clear();  // changing texts: start again rather than grow
    m_widths.emplace(std::move(key), w);
    return w;
}

int FontCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

const FontCache::Run* FontCache::RunImage(const std::string& text, int pixelSize, bool bold, SDL_Color color) {
    if (text.empty() || color.a == 0) return nullptr;
    const std::uint32_t rgba = static_cast<std::uint32_t>(color.r) << 24 | static_cast<std::uint32_t>(color.g) << 16 |
                               static_cast<std::uint32_t>(color.b) << 8 | color.a;
    Key key{text, pixelSize, bold, rgba};
    if (auto it = m_runs.find(key); it != m_runs.end()) {
        it->second.lastUsed = m_frame;
        return &it->second.run;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    Entry entry;
    entry.run.surface = surface;
    entry.lastUsed = m_frame;
    entry.run.spans = InkSpans(*surface);
    m_runBytes += BytesOf(entry);
    return &m_runs.emplace(std::move(key), std::move(entry)).first->second.run;
}

std::vector<FontCache::Span> FontCache::InkSpans(const SDL_Surface& image) {
    std::vector<Span> spans;
    const auto* base = static_cast<const std::uint8_t*>(image.pixels);
    for (int row = 0; row < image.h; ++row) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::size_t>(row) * static_cast<std::size_t>(image.pitch));
        for (int x = 0; x < image.w;) {
            while (x < image.w && (p[x] >> 24) == 0) ++x;
            const int start = x;
            while (x < image.w && (p[x] >> 24) != 0) ++x;
            if (x > start) spans.push_back({row, start, x});
        }
    }
    return spans;
}

void FontCache::Blend(const Run& run, SDL_Surface& target, int x, int y, const SDL_Rect& bounds) {
    const SDL_Surface& src = *run.surface;
    const int left = std::max(bounds.x, x), right = std::min(bounds.x + bounds.w, x + src.w);
    const int top = std::max(bounds.y, y), bottom = std::min(bounds.y + bounds.h, y + src.h);
    if (left >= right || top >= bottom) return;
    const auto* srcBase = static_cast<const std::uint8_t*>(src.pixels);
    auto* dstBase = static_cast<std::uint8_t*>(target.pixels);
    for (const Span& span : run.spans) {
        const int ty = y + span.row;
        if (ty < top || ty >= bottom) continue;
        const int from = std::max(x + span.x0, left), to = std::min(x + span.x1, right);
        if (from >= to) continue;
        const auto* s = reinterpret_cast<const std::uint32_t*>(srcBase + static_cast<std::size_t>(span.row) * static_cast<std::size_t>(src.pitch)) - x;
        auto* d = reinterpret_cast<std::uint32_t*>(dstBase + static_cast<std::size_t>(ty) * static_cast<std::size_t>(target.pitch));
        for (int tx = from; tx < to; ++tx) {
            const std::uint32_t sp = s[tx], a = sp >> 24;
            if (a == 0) continue;
            if (a == 255) {
                d[tx] = sp;
                continue;
            }
            // Two channels to a multiply, 16 bits apart; each share is below 255 and the sum of the
            // two shares of a channel below 256, so nothing spills into its neighbour.
            const std::uint32_t dp = d[tx], na = 255 - a;
            const std::uint32_t rb = ((sp & 0xff00ffu) * a >> 8 & 0xff00ffu) + ((dp & 0xff00ffu) * na >> 8 & 0xff00ffu);
            const std::uint32_t ag = (((sp >> 8 & 0xffu) | 0xff0000u) * a >> 8 & 0xff00ffu) + ((dp >> 8 & 0xff00ffu) * na >> 8 & 0xff00ffu);
            d[tx] = ag << 8 | rb;
        }
    }
}

std::size_t FontCache::BytesOf(const Entry& e) {
    return static_cast<std::size_t>(e.run.surface->pitch) * static_cast<std::size_t>(e.run.surface->h) +
           e.run.spans.size() * sizeof(Span);
}

void FontCache::Evict(std::map<Key, Entry>::iterator it) {
    m_runBytes -= BytesOf(it->second);
    SDL_FreeSurface(it->second.run.surface);
    m_runs.erase(it);
}

void FontCache::EndFrame() {
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        auto next = std::next(it);
        if (m_frame - it->second.lastUsed > kKeepFrames) Evict(it);
        it = next;
    }
    if (m_runBytes > kTextureBudgetBytes) {
        // Over budget: the runs not drawn this frame go, least recently drawn first.
        std::vector<std::map<Key, Entry>::iterator> old;
        for (auto it = m_runs.begin(); it != m_runs.end(); ++it)
            if (it->second.lastUsed < m_frame) old.push_back(it);
        std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
        for (auto it : old) {
            if (m_runBytes <= kTextureBudgetBytes) break;
            Evict(it);
        }
    }
    ++m_frame;
}

void FontCache::DropTextures() {
    for (auto& [key, e] : m_runs) SDL_FreeSurface(e.run.surface);
    m_runs.clear();
    m_runBytes = 0;
}

}  // namespace engine::present
