#include "platform/present/HeldFills.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::present {

namespace {

bool Meet(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& both) { return SDL_IntersectRect(&a, &b, &both) == SDL_TRUE; }

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool InsideAny(const SDL_Rect& r, const std::vector<SDL_Rect>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const SDL_Rect& b) { return Inside(r, b); });
}

// One row of n pixels: a 16-byte step once aligned, four to a turn of the loop, so that a screen-wide
// fill runs at the memory's pace whatever the loop's place in the code.
void FillRow(std::uint32_t* p, int n, std::uint32_t pixel) {
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(pixel));
    for (; n > 0 && (reinterpret_cast<std::uintptr_t>(p) & 15) != 0; --n) *p++ = pixel;
    for (; n >= 16; n -= 16, p += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 4), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 8), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 12), v);
    }
    for (; n >= 4; n -= 4, p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
#endif
    for (; n > 0; --n) *p++ = pixel;
}

void FillRows(SDL_Surface& frame, int x0, int x1, int y0, int y1, std::uint32_t pixel) {
    auto* base = static_cast<std::uint8_t*>(frame.pixels);
    for (int row = y0; row < y1; ++row)
        FillRow(reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(row) *
                                                            static_cast<std::size_t>(frame.pitch)) +
                    x0,
                x1 - x0, pixel);
}

}  // namespace

void HeldFills::Fill(SDL_Surface& frame, const SDL_Rect& r, std::uint32_t pixel) {
    if (r.w <= 0 || r.h <= 0) return;
    const int area = r.w * r.h;
    const bool held = area >= (m_heldArea > 0 ? m_heldArea : frame.w * frame.h / 4);
    const bool hole = held || area >= m_holeArea;
    SDL_Rect part{};
    for (Held& older : m_fills) {
        if (!Meet(older.rect, r, part) || InsideAny(part, older.later)) continue;
        if (!hole) WritePart(frame, older, part);  // settled, then written over below
        else if (older.later.size() < kMaxPieces) older.later.push_back(part);
        else WritePart(frame, older, older.rect);  // too cut up: written whole, then written over
    }
    Forget();
    if (!held) {
        FillRows(frame, r.x, r.x + r.w, r.y, r.y + r.h, pixel);
        return;
    }
    if (m_fills.size() >= kMaxHeld) FlushAll(frame);
    m_fills.push_back({r, pixel, {}, {}, false});
}

void HeldFills::Flush(SDL_Surface& frame, const SDL_Rect& area) {
    SDL_Rect part{};
    for (Held& held : m_fills)
        if (Meet(held.rect, area, part)) WritePart(frame, held, part);
    Forget();
}

bool HeldFills::TakePlain(const SDL_Rect& area, std::uint32_t& pixel) {
    if (area.w <= 0 || area.h <= 0) return false;
    // Only the last held fill holding the area can: an earlier one keeps out of a later one, and
    // where a later box or another held fill lands on it, it has a box of `later` there.
    SDL_Rect both{};
    for (auto it = m_fills.rbegin(); it != m_fills.rend(); ++it) {
        Held& fill = *it;
        if (!Inside(area, fill.rect)) continue;
        if (fill.written.size() >= kMaxPieces) return false;
        for (const auto* boxes : {&fill.later, &fill.written})
            for (const SDL_Rect& b : *boxes)
                if (Meet(b, area, both)) return false;
        fill.written.push_back(area);
        pixel = fill.pixel;
        return true;
    }
    return false;
}

void HeldFills::FlushAll(SDL_Surface& frame) {
    for (Held& held : m_fills) WritePart(frame, held, held.rect);
    m_fills.clear();
}

void HeldFills::Forget() {
    m_fills.erase(std::remove_if(m_fills.begin(), m_fills.end(), [](const Held& h) { return h.finished; }),
                  m_fills.end());
}

void HeldFills::WritePart(SDL_Surface& frame, Held& fill, SDL_Rect part) {
    if (fill.finished) return;
    // Under a later box or written already: nothing to do, and nothing to remember.
    if (InsideAny(part, fill.later) || InsideAny(part, fill.written)) return;
    // Past a number of pieces the working round them costs more than it saves: the rest goes at once.
    const bool whole = fill.written.size() >= kMaxPieces || (part.x == fill.rect.x && part.y == fill.rect.y &&
                                                             part.w == fill.rect.w && part.h == fill.rect.h);
    if (whole) part = fill.rect;
    m_holes.clear();
    SDL_Rect hole{};
    for (const auto* boxes : {&fill.later, &fill.written})
        for (const SDL_Rect& b : *boxes)
            if (Meet(b, part, hole)) m_holes.push_back(hole);
    FillAroundHoles(frame, part, fill.pixel);
    if (whole) fill.finished = true;
    else fill.written.push_back(part);
}

void HeldFills::FillAroundHoles(SDL_Surface& frame, const SDL_Rect& r, std::uint32_t pixel) {
    if (m_holes.empty()) {
        FillRows(frame, r.x, r.x + r.w, r.y, r.y + r.h, pixel);
        return;
    }
    // Bands of rows between the holes' top and bottom edges: within a band each hole covers every
    // row or none, so the gaps between them are worked out once a band.
    m_edges.clear();
    m_edges.push_back(r.y);
    m_edges.push_back(r.y + r.h);
    for (const SDL_Rect& h : m_holes) {
        m_edges.push_back(h.y);
        m_edges.push_back(h.y + h.h);
    }
    std::sort(m_edges.begin(), m_edges.end());
    m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
    auto* base = static_cast<std::uint8_t*>(frame.pixels);
    for (std::size_t e = 0; e + 1 < m_edges.size(); ++e) {
        const int y0 = m_edges[e], y1 = m_edges[e + 1];
        m_spans.clear();
        for (const SDL_Rect& h : m_holes)
            if (h.y <= y0 && h.y + h.h >= y1) m_spans.emplace_back(h.x, h.x + h.w);
        if (m_spans.empty()) {
            FillRows(frame, r.x, r.x + r.w, y0, y1, pixel);
            continue;
        }
        std::sort(m_spans.begin(), m_spans.end());
        // The gaps, in place of the holes, then written row after row in the frame's own order.
        int from = r.x;
        std::size_t gaps = 0;
        for (std::size_t k = 0; k < m_spans.size(); ++k) {
            const auto [x0, x1] = m_spans[k];
            if (x0 > from) m_spans[gaps++] = {from, x0};
            from = std::max(from, x1);
        }
        m_spans.resize(gaps);
        if (from < r.x + r.w) m_spans.emplace_back(from, r.x + r.w);
        for (int row = y0; row < y1; ++row) {
            auto* p = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(row) *
                                                                  static_cast<std::size_t>(frame.pitch));
            for (const auto& [x0, x1] : m_spans) FillRow(p + x0, x1 - x0, pixel);
        }
    }
}

}  // namespace engine::present
