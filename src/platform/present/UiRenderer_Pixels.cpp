// The pixel writer: fills, masks and shapes written into the frame under the clip stack, and the
// held fills written last.

#include "platform/present/UiRenderer.h"

#include "platform/present/PixelBlend.h"
#include "platform/present/UiRendererPaint.h"

#include <algorithm>
#include <cmath>

namespace engine::present {

using ui::Color;
using namespace paint;

// FillFan calls this before handing triangles to SDL, which draws at once: a fill still held would
// otherwise land on top of them later.
void UiRenderer::WriteHeldFills() {
    if (m_frameSurface) m_held.FlushAll(*m_frameSurface);
}

// Neither path checks bounds here, so r must already lie inside the surface and the clip, as Write
// ensures by intersecting with WriteBounds. The pitch counts bytes, hence the byte pointer until
// the row is found.
void UiRenderer::WriteSolid(const SDL_Rect& r, std::uint32_t solid) {
    if (m_shortcuts) {
        m_held.Fill(*m_frameSurface, r, solid);
        return;
    }
    auto* base = static_cast<std::uint8_t*>(m_frameSurface->pixels);
    for (int row = r.y; row < r.y + r.h; ++row)
        std::fill_n(reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(row) *
                                                                static_cast<size_t>(m_frameSurface->pitch)) +
                        r.x,
                    r.w, solid);
}

// Rounds both edges rather than the size, so boxes that share an edge meet without gap or overlap.
// With x 10.4 and w 5.2 the fill covers columns 10 to 15, and a neighbour starting at 15.6 begins
// at column 16. A sliver that rounds to zero width draws nothing, because Write rejects it.
void UiRenderer::FillRect(const SDL_FRect& r, Color c) {
    if (!Visible(c) || r.w <= 0 || r.h <= 0) return;
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    WriteFill(x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0, static_cast<int>(std::lround(r.y + r.h)) - y0, c);
}

SDL_Rect UiRenderer::WriteBounds() const {
    SDL_Rect bounds{0, 0, m_frameSurface ? m_frameSurface->w : 0, m_frameSurface ? m_frameSurface->h : 0};
    // The top of the stack is enough, since PushClip has already cut it by the clips beneath.
    if (!m_clips.empty()) {
        SDL_Rect both{};
        if (!SDL_IntersectRect(&bounds, &m_clips.back(), &both)) return {0, 0, 0, 0};
        bounds = both;
    }
    return bounds;
}

void UiRenderer::WriteFill(int x, int y, int w, int h, Color c) { Write(x, y, w, h, c, nullptr, 0, 0, 0); }

void UiRenderer::WriteMask(const std::vector<std::uint8_t>& mask, int maskWidth, int mx, int my, int x, int y, int w,
                           int h, Color c) {
    Write(x, y, w, h, c, mask.data(), maskWidth, mx, my);
}

// Mask cell (mx, my) belongs to pixel (x, y), before any clipping; the mask must cover w x h cells
// from there.
void UiRenderer::Write(int x, int y, int w, int h, Color c, const std::uint8_t* mask, int maskWidth, int mx, int my) {
    if (!m_frameSurface || w <= 0 || h <= 0) return;
    const SDL_Rect bounds = WriteBounds();
    const SDL_Rect want{x, y, w, h};
    SDL_Rect r{};
    if (!SDL_IntersectRect(&bounds, &want, &r)) return;
    const std::uint32_t alpha = Byte(c.a);
    const std::uint32_t cr = Byte(c.r), cg = Byte(c.g), cb = Byte(c.b);
    const std::uint32_t solid = 0xff000000u | cr << 16 | cg << 8 | cb;
    // Only an unmasked opaque fill may replace pixels outright. A mask blends even in an opaque
    // colour, because its partly covered edges need what lies beneath.
    if (!mask && alpha >= 255) {
        WriteSolid(r, solid);
        return;
    }
    if (alpha == 0) return;
    // Blending reads the frame, so fills still held under r have to be written first.
    if (m_shortcuts) m_held.Flush(*m_frameSurface, r);
    auto* base = static_cast<std::uint8_t*>(m_frameSurface->pixels);
    for (int row = r.y; row < r.y + r.h; ++row) {
        auto* p = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(row) *
                                                              static_cast<size_t>(m_frameSurface->pitch)) +
                  r.x;
        if (!mask) {
            BlendSolidRow(p, r.w, solid & 0xffffffu, alpha);
            continue;
        }
        // Clipping moves r but not the mask's origin. With x 10, mx 8 and a clip that starts r at
        // 14, the first cell read is column 8 - 10 + 14 = 12, four cells in, like the pixel.
        const std::uint8_t* m = mask + static_cast<size_t>(my + row - y) * static_cast<size_t>(maskWidth) + (mx - x);
        BlendMaskedRow(p, m + r.x, r.w, solid & 0xffffffu, alpha);
    }
}

void UiRenderer::FillRounded(const SDL_FRect& box, float radius, Color c) {
    // Whole pixels, so the corners and the fills meet without a seam.
    const int x = static_cast<int>(std::lround(box.x)), y = static_cast<int>(std::lround(box.y));
    const int w = static_cast<int>(std::lround(box.x + box.w)) - x,
              h = static_cast<int>(std::lround(box.y + box.h)) - y;
    // Opposite corners may not overlap: a 40 x 10 box with radius 8 gets r 5.
    const int r = std::min({static_cast<int>(std::lround(radius)), w / 2, h / 2});
    // One circle of 2r x 2r holds all four corners as its quarters. Radii below 2, and sizes
    // ShapeMask refuses, fall back to a plain box.
    const std::vector<std::uint8_t>* corners = r >= 2 ? ShapeMask(2 * r, 2 * r) : nullptr;
    if (!corners) {
        FillRect(box, c);
        return;
    }
    if (!Visible(c)) return;
    // The three fills and four corners tile the box without sharing a pixel, so a translucent
    // colour is blended once everywhere. Pieces of zero width or height are dropped by Write.
    WriteFill(x + r, y, w - 2 * r, h, c);
    WriteFill(x, y + r, r, h - 2 * r, c);
    WriteFill(x + w - r, y + r, r, h - 2 * r, c);
    WriteMask(*corners, 2 * r, 0, 0, x, y, r, r, c);
    WriteMask(*corners, 2 * r, r, 0, x + w - r, y, r, r, c);
    WriteMask(*corners, 2 * r, 0, r, x, y + h - r, r, r, c);
    WriteMask(*corners, 2 * r, r, r, x + w - r, y + h - r, r, r, c);
}

void UiRenderer::FillEllipse(const SDL_FRect& r, Color c) {
    if (!Visible(c) || r.w <= 0 || r.h <= 0) return;
    const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
    // A small dot still gets one pixel when both its edges round to the same place.
    const int w = std::max(1, static_cast<int>(std::lround(r.x + r.w)) - x),
              h = std::max(1, static_cast<int>(std::lround(r.y + r.h)) - y);
    const std::vector<std::uint8_t>* mask = ShapeMask(w, h);
    if (!mask) return;
    WriteMask(*mask, w, 0, 0, x, y, w, h, c);
}

// Returns null for an empty or oversized shape. The result points into the map, whose nodes stay
// put when others are added, so it holds until its own entry is erased.
const std::vector<std::uint8_t>* UiRenderer::ShapeMask(int w, int h) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    auto key = std::make_pair(w, h);
    if (auto it = m_shapes.find(key); it != m_shapes.end()) {
        it->second.lastUsed = m_frame;
        return &it->second.coverage;
    }
    ShapeEntry entry;
    entry.coverage.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    entry.lastUsed = m_frame;
    // Coverage from the distance to the outline, in pixels of the shorter half-axis.
    const float a = static_cast<float>(w) / 2, b = static_cast<float>(h) / 2, m = std::min(a, b);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            // Sampled at pixel centres. In a 4 x 4 circle the corner pixel has dx = dy = -0.75, so
            // d is about 0.12 and coverage 97; its neighbour along the edge has d about -0.42 and
            // coverage 234.
            const float dx = (static_cast<float>(px) + 0.5f - a) / a, dy = (static_cast<float>(py) + 0.5f - b) / b;
            const float d = (std::sqrt(dx * dx + dy * dy) - 1) * m;
            entry.coverage[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255));
        }
    }
    return &m_shapes.emplace(key, std::move(entry)).first->second.coverage;
}

void UiRenderer::FillQuad(const Quad& q, Color c) {
    // Upright, a quad is a box: our own fill, without writing out the held fills for SDL's triangles.
    if (q.axisAligned) FillRect(q.box, c);
    else FillFan(q, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, c);
}

// The triangles all start at the first point, so the polygon must be convex or at least wholly
// visible from that point.
void UiRenderer::FillFan(const Quad& q, const std::vector<SDL_FPoint>& unit, Color c) {
    if (!Visible(c) || unit.size() < 3) return;
    WriteHeldFills();
    const SDL_Color vc{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    // Unit (u right, v up) to pixels through the quad's corners: lower-left + u * bottom + v * left side.
    const SDL_FPoint o = q.p[0];
    // The corners are already in pixels, so the flip of the vertical axis is contained in ey. With
    // o (10, 50), ex (20, 0) and ey (0, -40), unit point (0.5, 1) lands on (20, 10).
    const SDL_FPoint ex{q.p[3].x - o.x, q.p[3].y - o.y};
    const SDL_FPoint ey{q.p[1].x - o.x, q.p[1].y - o.y};
    std::vector<SDL_Vertex> v;
    v.reserve(unit.size());
    for (const SDL_FPoint& u : unit)
        v.push_back({{o.x + ex.x * u.x + ey.x * u.y, o.y + ex.y * u.x + ey.y * u.y}, vc, {0, 0}});
    std::vector<int> idx;
    // Four points give the triangles 0 1 2 and 0 2 3.
    for (size_t i = 1; i + 1 < v.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    // Geometry without a texture takes the renderer's draw blend mode, which alpha in the vertex
    // colours depends on.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(m_renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void UiRenderer::PushClip(const SDL_FRect& r) {
    // Rounded outwards, so pixels the clip only partly covers stay drawable: x 10.3 with w 5 gives
    // columns 10 to 15.
    SDL_Rect next{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                  static_cast<int>(std::ceil(r.x + r.w)) - static_cast<int>(std::floor(r.x)),
                  static_cast<int>(std::ceil(r.y + r.h)) - static_cast<int>(std::floor(r.y))};
    if (!m_clips.empty()) {
        SDL_Rect both{};
        // An empty clip is still pushed, which keeps pushes and pops paired and makes WriteBounds
        // return nothing to draw in.
        if (!SDL_IntersectRect(&m_clips.back(), &next, &both)) both = {next.x, next.y, 0, 0};
        next = both;
    }
    m_clips.push_back(next);
    // An empty clip rectangle means "no clip" to SDL: an empty one is kept as one pixel off-screen.
    SDL_Rect applied = next.w > 0 && next.h > 0 ? next : SDL_Rect{-10, -10, 1, 1};
    // SDL's clip has to follow the stack, because FillFan draws through SDL while Write reads
    // m_clips.
    SDL_RenderSetClipRect(m_renderer, &applied);
}

// Measured against the frame size in m_width and m_height rather than the surface; DrawText
// budgets how much text to lay out from it.
SDL_Rect UiRenderer::VisibleArea() const {
    const SDL_Rect frame{0, 0, m_width, m_height};
    SDL_Rect both{0, 0, 0, 0};
    if (m_clips.empty()) return frame;
    if (!SDL_IntersectRect(&frame, &m_clips.back(), &both)) return {0, 0, 0, 0};
    return both;
}

// Hands SDL the enclosing clip again, or none once the stack is empty.
void UiRenderer::PopClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    } else {
        SDL_Rect applied = m_clips.back().w > 0 && m_clips.back().h > 0 ? m_clips.back() : SDL_Rect{-10, -10, 1, 1};
        SDL_RenderSetClipRect(m_renderer, &applied);
    }
}

}  // namespace engine::present
