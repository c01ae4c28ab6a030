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

SDL_Texture* FontCache::RunTexture(SDL_Renderer* renderer, const std::string& text, int pixelSize, bool bold,
                                   SDL_Color color, int* w, int* h) {
    if (text.empty() || color.a == 0) return nullptr;
    const std::uint32_t rgba = static_cast<std::uint32_t>(color.r) << 24 | static_cast<std::uint32_t>(color.g) << 16 |
                               static_cast<std::uint32_t>(color.b) << 8 | color.a;
    Key key{text, pixelSize, bold, rgba};
    if (auto it = m_runs.find(key); it != m_runs.end()) {
        it->second.lastUsed = m_frame;
        *w = it->second.w;
        *h = it->second.h;
        return it->second.texture;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    Entry entry{texture, surface->w, surface->h, m_frame};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    m_runs.emplace(std::move(key), entry);
    m_runBytes += static_cast<std::size_t>(entry.w) * static_cast<std::size_t>(entry.h) * 4;
    *w = entry.w;
    *h = entry.h;
    return texture;
}

void FontCache::Evict(std::map<Key, Entry>::iterator it) {
    m_runBytes -= static_cast<std::size_t>(it->second.w) * static_cast<std::size_t>(it->second.h) * 4;
    SDL_DestroyTexture(it->second.texture);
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
    for (auto& [key, e] : m_runs) SDL_DestroyTexture(e.texture);
    m_runs.clear();
    m_runBytes = 0;
}

}  // namespace engine::present
