/*
 * Renders text into cached images and blends them into 32-bit surfaces on the CPU. RunImage finds
 * or renders a run, and RunOf prepares it once: the stretches of ink, and for text of one colour
 * the alphas and one line per row. Blend first tries to copy a ready blended result, which works
 * where the target under the text is a single value, and otherwise blends each stretch.
 * WriteOverPlain is the route for a caller that already knows the background value. EndFrame
 * closes each frame by evicting old runs and advancing the counter that lastUsed is stamped with.
 */
#include "platform/present/FontCache.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::present {

FontCache::~FontCache() {
    DropTextures();
    // Fonts are closed before TTF_Quit shuts the library down, as they cannot be closed after it.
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
    // Set before the two test loads because Font returns null while this is false. If either face
    // fails it is cleared again, but the library stays started, so another Open does not
    // initialise it twice.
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
    // Size and weight share one number without collisions: 14 px regular is 28, 14 px bold is 29.
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(bold ? kBoldPath : kRegularPath, pixelSize);
    if (!font) {
        LogError("present: font {} at {} px: {}", bold ? kBoldPath : kRegularPath, pixelSize, TTF_GetError());
        // A failure is not cached, so the next request tries the file again.
        return nullptr;
    }
    m_fonts.emplace(key, font);
    return font;
}

// Returns 0 for empty text and when the font or the measurement fails; a failure is not stored, so
// it is tried again.
int FontCache::Width(std::string_view text, int pixelSize, bool bold) {
    if (text.empty()) return 0;
    WidthKey key{std::string(text), pixelSize, bold};
    if (auto it = m_widths.find(key); it != m_widths.end()) return it->second;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return 0;
    int w = 0, h = 0;
    // Measures the key's own string because the call needs a terminating zero, which a string_view
    // does not promise.
    if (TTF_SizeUTF8(font, std::get<0>(key).c_str(), &w, &h) != 0) return 0;
    if (m_widths.size() >= kMaxWidths) m_widths.clear();  // changing texts: start again rather than grow
    m_widths.emplace(std::move(key), w);
    return w;
}

int FontCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    // Without a font the pixel size stands in, so the layout still gets a height.
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

// The pointer refers to an entry inside m_runs. Adding other runs does not move it, but it dies
// when EndFrame evicts the run or DropTextures clears the map. Null means there is nothing to draw
// or rendering failed.
const FontCache::Run* FontCache::RunImage(const std::string& text, int pixelSize, bool bold, SDL_Color color) {
    if (text.empty() || color.a == 0) return nullptr;
    // Colour is part of the key, one byte per channel: 255, 128, 0 with alpha 255 becomes
    // 0xff8000ff.
    const std::uint32_t rgba = static_cast<std::uint32_t>(color.r) << 24 | static_cast<std::uint32_t>(color.g) << 16 |
                               static_cast<std::uint32_t>(color.b) << 8 | color.a;
    Key key{text, pixelSize, bold, rgba};
    if (auto it = m_runs.find(key); it != m_runs.end()) {
        // Marks the run as drawn this frame, which keeps it out of the budget eviction in
        // EndFrame.
        it->second.lastUsed = m_frame;
        return &it->second.run;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!surface) return nullptr;
    // The pixel loops below read 32-bit values with alpha in the top byte, so another format is
    // converted first.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    Entry entry;
    entry.run = RunOf(surface);
    entry.lastUsed = m_frame;
    // Evict later subtracts the same BytesOf, so the total stays exact only if that result does
    // not change during the run's life.
    m_runBytes += BytesOf(entry);
    return &m_runs.emplace(std::move(key), std::move(entry)).first->second.run;
}

// The run keeps the surface pointer; Evict or DropTextures frees it.
FontCache::Run FontCache::RunOf(SDL_Surface* image) {
    Run run;
    run.surface = image;
    run.spans = InkSpans(*image);
    const auto* base = static_cast<const std::uint8_t*>(image->pixels);
    auto row = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(base + static_cast<std::size_t>(y) *
                                                                 static_cast<std::size_t>(image->pitch));
    };
    bool first = true;
    // Assumed until two visible pixels differ in RGB. Clear pixels are ignored, as their colour
    // never shows.
    run.oneColour = true;
    for (const Span& span : run.spans)
        for (int x = span.x0; x < span.x1 && run.oneColour; ++x) {
            const std::uint32_t p = row(span.row)[x];
            if ((p >> 24) == 0) continue;
            if (first) run.rgb = p & 0xffffffu;
            first = false;
            run.oneColour = (p & 0xffffffu) == run.rgb;
        }
    // Text of several colours keeps no alphas or lines, so Blend reads its whole pixels instead.
    if (!run.oneColour) return run;
    for (Span& span : run.spans) {
        span.offset = static_cast<int>(run.alpha.size());
        for (int x = span.x0; x < span.x1; ++x) run.alpha.push_back(static_cast<std::uint8_t>(row(span.row)[x] >> 24));
        // Pads each stretch with clear alphas to a multiple of four, as the SSE2 path loads four
        // at a time: a width of 5 gets 3 zeros, a width of 8 none.
        run.alpha.resize(run.alpha.size() + static_cast<std::size_t>((4 - (span.x1 - span.x0) % 4) % 4), 0);
    }
    int length = 0;
    for (const Span& span : run.spans) {
        if (!run.lines.empty() && run.lines.back().row == span.row) {
            length += span.x1 - run.lines.back().x1;
            run.lines.back().x1 = span.x1;
        } else {
            run.lines.push_back({span.row, span.x0, span.x1, length});
            length += span.x1 - span.x0;
        }
    }
    return run;
}

std::vector<FontCache::Span> FontCache::InkSpans(const SDL_Surface& image) {
    std::vector<Span> spans;
    const auto* base = static_cast<const std::uint8_t*>(image.pixels);
    for (int row = 0; row < image.h; ++row) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::size_t>(row) *
                                                                          static_cast<std::size_t>(image.pitch));
        // Remembers where this row's spans begin, so a gap is never bridged to a span of the row
        // above.
        const std::size_t first = spans.size();
        for (int x = 0; x < image.w;) {
            while (x < image.w && (p[x] >> 24) == 0) ++x;
            const int start = x;
            while (x < image.w && (p[x] >> 24) != 0) ++x;
            // The rest of the row was clear, so there is no stretch to add.
            if (x <= start) continue;
            // Short gaps cost less blended through than stepped over.
            if (spans.size() > first && start - spans.back().x1 < kMinGap) spans.back().x1 = x;
            else spans.push_back({row, start, x});
        }
    }
    return spans;
}

namespace {

// One pixel of the renderer's blend. Two channels to a multiply, 16 bits apart; each share is below
// 255 and the sum of the two shares of a channel below 256, so nothing spills into its neighbour.
inline std::uint32_t BlendPixel(std::uint32_t sp, std::uint32_t dp) {
    const std::uint32_t a = sp >> 24;
    if (a == 0) return dp;
    // Handled apart because the shift by 8 divides by 256: at full alpha a channel of 200 would
    // come out as 200 * 255 >> 8 = 199.
    if (a == 255) return sp;
    const std::uint32_t na = 255 - a;
    // With a = 128, a source channel of 200 over 100 gives (200 * 128 >> 8) + (100 * 127 >> 8) =
    // 100 + 49 = 149.
    const std::uint32_t rb = ((sp & 0xff00ffu) * a >> 8 & 0xff00ffu) + ((dp & 0xff00ffu) * na >> 8 & 0xff00ffu);
    const std::uint32_t ag =
        (((sp >> 8 & 0xffu) | 0xff0000u) * a >> 8 & 0xff00ffu) + ((dp >> 8 & 0xff00ffu) * na >> 8 & 0xff00ffu);
    return ag << 8 | rb;
}

// Where the source pixels come from: whole ARGB pixels, or one colour with an alpha each.
struct WholePixels {
    const std::uint32_t* s;
    std::uint32_t At(int i) const { return s[i]; }
#if defined(__SSE2__)
    __m128i Four(int i) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)); }
#endif
};
struct OneColour {
    const std::uint8_t* a;
    // The top byte must be zero, since the alpha is OR-ed into it.
    std::uint32_t rgb;
    std::uint32_t At(int i) const { return static_cast<std::uint32_t>(a[i]) << 24 | rgb; }
#if defined(__SSE2__)
    // Reads four alpha bytes whatever the stretch's width, which is why RunOf pads them. Each byte
    // is widened to a 32-bit lane and shifted to the top: alphas 0, 64, 128, 255 with rgb 0x112233
    // give 0x00112233, 0x40112233, 0x80112233 and 0xff112233.
    __m128i Four(int i) const {
        std::int32_t four;
        std::memcpy(&four, a + i, sizeof four);
        const __m128i zero = _mm_setzero_si128();
        const __m128i alpha = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
        return _mm_or_si128(_mm_slli_epi32(alpha, 24), _mm_set1_epi32(static_cast<int>(rgb)));
    }
#endif
};

// n pixels of the source over d, the same bytes as BlendPixel: four at a time in 16-bit lanes, the
// clear and the opaque pixels picked afterwards rather than branched on (text's edges mix all three).
template <typename Source>
void BlendStretch(const Source& src, std::uint32_t* d, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i max16 = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = src.Four(i);
        const __m128i a = _mm_srli_epi32(sp, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), opaque = _mm_cmpeq_epi32(a, full);
        // Four clear pixels (between letters) or four opaque ones (inside large letters) are common.
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        auto* to = reinterpret_cast<__m128i*>(d + i);
        if (_mm_movemask_epi8(opaque) == 0xffff) {
            _mm_storeu_si128(to, sp);
            continue;
        }
        const __m128i dp = _mm_loadu_si128(to);
        const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // a in both words of each pixel
        // Repeats each pixel's alpha over the four words its channels occupy after unpacking:
        // pixels 0 and 1 here, 2 and 3 in aHi.
        const __m128i aLo = _mm_shuffle_epi32(a2, _MM_SHUFFLE(1, 1, 0, 0));
        const __m128i aHi = _mm_shuffle_epi32(a2, _MM_SHUFFLE(3, 3, 2, 2));
        // The source's alpha byte counts as 255: the target alpha takes a * 255 / 256.
        const __m128i s255 = _mm_or_si128(sp, alphaByte);
        // The largest product, 255 * 255 = 65025, still fits an unsigned 16-bit lane, and the
        // logical shift treats it as unsigned.
        const __m128i lo =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s255, zero), aLo), 8),
                          _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), _mm_sub_epi16(max16, aLo)), 8));
        const __m128i hi =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s255, zero), aHi), 8),
                          _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), _mm_sub_epi16(max16, aHi)), 8));
        const __m128i mixed = _mm_packus_epi16(lo, hi);
        // The mixed result is slightly off for alpha 0 and 255, so those lanes take the target or
        // the source unchanged, as BlendPixel does.
        const __m128i keep = _mm_or_si128(clear, opaque);
        const __m128i picked = _mm_or_si128(_mm_and_si128(clear, dp), _mm_and_si128(opaque, sp));
        _mm_storeu_si128(to, _mm_or_si128(_mm_andnot_si128(keep, mixed), picked));
    }
#endif
    // Finishes the last one to three pixels, or does all of them without SSE2.
    for (; i < n; ++i) d[i] = BlendPixel(src.At(i), d[i]);
}

}  // namespace

bool FontCache::CopyBlendedOver(const Run& run, std::uint8_t* dstBase, int pitch, int x, int y, int left, int right,
                                int top, int bottom) {
    auto forEach = [&](auto&& fn) {
        for (const Span& line : run.lines) {
            const int ty = y + line.row;
            if (ty < top || ty >= bottom) continue;
            const int from = std::max(x + line.x0, left), to = std::min(x + line.x1, right);
            if (from >= to) continue;
            auto* d = reinterpret_cast<std::uint32_t*>(dstBase +
                                                       static_cast<std::size_t>(ty) * static_cast<std::size_t>(pitch));
            fn(line, d + from, from - (x + line.x0), to - from);
        }
    };
    // Whether every target pixel the lines cover holds one value.
    bool any = false;
    std::uint32_t plain = 0, differs = 0;
    // Every covered pixel is XOR-ed with the first one found, so a single differing bit, alpha
    // included, rules the copy out. Gaps are checked too, because the copy below overwrites them.
    forEach([&](const Span&, const std::uint32_t* d, int, int n) {
        if (!any) plain = d[0];
        any = true;
        std::uint32_t bits = 0;  // kept apart from `differs`, which d might alias
        for (int i = 0; i < n; ++i) bits |= d[i] ^ plain;
        differs |= bits;
    });
    // Also taken when clipping leaves no line; the span loop in Blend then finds nothing to draw
    // either.
    if (!any || differs != 0) return false;
    const std::uint32_t* blended = BlendedOver(run, plain);
    forEach([&](const Span& line, std::uint32_t* d, int skipped, int n) {
        std::memcpy(d, blended + line.offset + skipped, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    });
    return true;
}

// Keeps one finished result per run, for the last background value; another value rebuilds it in
// place, so earlier contents are lost. It is built from alpha, rgb and lines, so the run must be
// of one colour.
const std::uint32_t* FontCache::BlendedOver(const Run& run, std::uint32_t plain) {
    if (!run.hasOver || run.over != plain) {
        const Span* line = run.lines.data();
        // The last line's offset plus its width is the total pixel count. Filling with the
        // background first leaves the gaps between spans right without blending them.
        run.blendedOver.assign(run.lines.empty() ? 0
                                                 : static_cast<std::size_t>(run.lines.back().offset +
                                                                            run.lines.back().x1 - run.lines.back().x0),
                               plain);
        // Spans and lines are both in row order and every span lies in a line, so the line pointer
        // only moves forward.
        for (const Span& span : run.spans) {
            while (line->row != span.row) ++line;
            BlendStretch(OneColour{run.alpha.data() + span.offset, run.rgb},
                         run.blendedOver.data() + line->offset + (span.x0 - line->x0), span.x1 - span.x0);
        }
        run.hasOver = true;
        run.over = plain;
    }
    return run.blendedOver.data();
}

// Writes every pixel of the area without reading the target. The area is not clipped here, so it
// must lie inside the surface, and the run must be of one colour, as only such runs have lines.
void FontCache::WriteOverPlain(const Run& run, SDL_Surface& target, int x, int y, const SDL_Rect& area,
                               std::uint32_t plain) {
    const std::uint32_t* blended = BlendedOver(run, plain);
    auto* base = static_cast<std::uint8_t*>(target.pixels);
    const int right = area.x + area.w;
    auto line = run.lines.begin();
    for (int ty = area.y; ty < area.y + area.h; ++ty) {
        auto* d = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(ty) *
                                                              static_cast<std::size_t>(target.pitch));
        while (line != run.lines.end() && y + line->row < ty) ++line;
        // A row without ink keeps from and to at the right edge, so the first fill covers it
        // whole.
        int from = right, to = right;
        if (line != run.lines.end() && y + line->row == ty) {
            // Clamping handles lines outside the area: for an area from 20 to 30, a line from 0 to
            // 10 gives from = to = 20, so nothing is copied and the second fill writes the row.
            from = std::clamp(x + line->x0, area.x, right);
            to = std::clamp(x + line->x1, from, right);
        }
        std::fill(d + area.x, d + from, plain);
        if (to > from)
            std::memcpy(d + from, blended + line->offset + (from - (x + line->x0)),
                        static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
        std::fill(d + to, d + right, plain);
    }
}

void FontCache::Blend(const Run& run, SDL_Surface& target, int x, int y, const SDL_Rect& bounds) {
    const SDL_Surface& src = *run.surface;
    // Clipped to the bounds and the image, but not to the target's size, so the bounds must lie
    // inside the target.
    const int left = std::max(bounds.x, x), right = std::min(bounds.x + bounds.w, x + src.w);
    const int top = std::max(bounds.y, y), bottom = std::min(bounds.y + bounds.h, y + src.h);
    if (left >= right || top >= bottom) return;
    const auto* srcBase = static_cast<const std::uint8_t*>(src.pixels);
    auto* dstBase = static_cast<std::uint8_t*>(target.pixels);
    if (run.oneColour && CopyBlendedOver(run, dstBase, target.pitch, x, y, left, right, top, bottom)) return;
    // A stretch is blended in whole steps of four where the image and the bounds have room: past its
    // end the image is clear for at least kMinGap pixels (and the alpha padded with clear ones), and
    // clear pixels leave the target be.
    for (const Span& span : run.spans) {
        const int ty = y + span.row;
        if (ty < top || ty >= bottom) continue;
        const int from = std::max(x + span.x0, left), to = std::min(x + span.x1, right);
        if (from >= to) continue;
        auto* d = reinterpret_cast<std::uint32_t*>(dstBase + static_cast<std::size_t>(ty) *
                                                                 static_cast<std::size_t>(target.pitch)) +
                  from;
        const int skipped = from - (x + span.x0), steps = (to - from + 3) & ~3;
        if (run.oneColour) {
            const int padded = (span.x1 - span.x0 + 3) & ~3;
            // Whole steps must neither pass the right limit nor read beyond the padded alphas. For
            // a span of 8 with 1 pixel skipped, 7 rounds up to 8, but 1 + 8 = 9 exceeds 8, so
            // exactly 7 are blended.
            const int n = from + steps <= right && skipped + steps <= padded ? steps : to - from;
            BlendStretch(OneColour{run.alpha.data() + span.offset + skipped, run.rgb}, d, n);
        } else {
            const auto* s = reinterpret_cast<const std::uint32_t*>(srcBase + static_cast<std::size_t>(span.row) *
                                                                                 static_cast<std::size_t>(src.pitch)) +
                            span.x0 + skipped;
            // The right limit is never past the image's own edge, so rounding up still reads
            // within the row.
            BlendStretch(WholePixels{s}, d, from + steps <= right ? steps : to - from);
        }
    }
}

std::size_t FontCache::BytesOf(const Entry& e) {
    return static_cast<std::size_t>(e.run.surface->pitch) * static_cast<std::size_t>(e.run.surface->h) +
           (e.run.spans.size() + e.run.lines.size()) * sizeof(Span) + e.run.alpha.size() +
           // room for blendedOver, which fills in later: a run's size stays what it was counted as
           static_cast<std::size_t>(e.run.surface->w) * static_cast<std::size_t>(e.run.surface->h) *
               sizeof(std::uint32_t);
}

void FontCache::Evict(std::map<Key, Entry>::iterator it) {
    // Counted before the surface is freed, because BytesOf reads its size.
    m_runBytes -= BytesOf(it->second);
    SDL_FreeSurface(it->second.run.surface);
    m_runs.erase(it);
}

void FontCache::EndFrame() {
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        // Taken first, as evicting invalidates the current iterator.
        auto next = std::next(it);
        if (m_frame - it->second.lastUsed > kKeepFrames) Evict(it);
        it = next;
    }
    if (m_runBytes > kTextureBudgetBytes) {
        // Over budget: the runs not drawn this frame go, least recently drawn first.
        std::vector<std::map<Key, Entry>::iterator> old;
        // Erasing from a map leaves the other iterators valid, so this list survives the evictions
        // below. Runs drawn this frame are left out, so the total may stay over budget.
        for (auto it = m_runs.begin(); it != m_runs.end(); ++it)
            if (it->second.lastUsed < m_frame) old.push_back(it);
        std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
        for (auto it : old) {
            if (m_runBytes <= kTextureBudgetBytes) break;
            Evict(it);
        }
    }
    // Advanced last, so the tests above compare with the frame just drawn.
    ++m_frame;
}

// Pointers from RunImage are invalid after this; fonts and measured widths stay.
void FontCache::DropTextures() {
    for (auto& [key, e] : m_runs) SDL_FreeSurface(e.run.surface);
    m_runs.clear();
    m_runBytes = 0;
}

}  // namespace engine::present
