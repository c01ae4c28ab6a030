#include "platform/present/PixelBlend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::present {

namespace {

// x / 255 for every x from 0 to 255 * 255, without a division: what the vector loops do per lane.
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One pixel `d` under (cr, cg, cb) at alpha `a`, opaque.
std::uint32_t BlendPixel(std::uint32_t d, std::uint32_t cr, std::uint32_t cg, std::uint32_t cb, std::uint32_t a) {
    const std::uint32_t keep = 255 - a;
    return 0xff000000u | Div255(cr * a + ((d >> 16) & 0xff) * keep) << 16 |
           Div255(cg * a + ((d >> 8) & 0xff) * keep) << 8 | Div255(cb * a + (d & 0xff) * keep);
}

#if defined(__SSE2__)
short Lane(std::uint32_t v) { return static_cast<short>(static_cast<std::uint16_t>(v)); }

__m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
#endif

}  // namespace

void BlendSolidRow(std::uint32_t* row, int count, std::uint32_t rgb, std::uint32_t alpha) {
    const std::uint32_t cr = (rgb >> 16) & 0xff, cg = (rgb >> 8) & 0xff, cb = rgb & 0xff;
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in a 16-bit lane. The alpha lane keeps none of the pixel
    // and adds 255 * 255, so it comes out 255. Every sum stays below 2^16.
    const std::uint32_t keep = 255 - alpha;
    const __m128i add = _mm_setr_epi16(Lane(cb * alpha), Lane(cg * alpha), Lane(cr * alpha), Lane(255 * 255),
                                       Lane(cb * alpha), Lane(cg * alpha), Lane(cr * alpha), Lane(255 * 255));
    const __m128i mul = _mm_setr_epi16(Lane(keep), Lane(keep), Lane(keep), 0, Lane(keep), Lane(keep), Lane(keep), 0);
    const __m128i zero = _mm_setzero_si128();
    const auto blend = [&](__m128i d) { return Div255(_mm_add_epi16(_mm_mullo_epi16(d, mul), add)); };
    for (; i + 4 <= count; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + i);
        const __m128i d = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero))));
    }
#endif
    for (; i < count; ++i) row[i] = BlendPixel(row[i], cr, cg, cb, alpha);
}

void BlendMaskedRow(std::uint32_t* row, const std::uint8_t* mask, int count, std::uint32_t rgb, std::uint32_t alpha) {
    const std::uint32_t cr = (rgb >> 16) & 0xff, cg = (rgb >> 8) & 0xff, cb = rgb & 0xff;
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time as above, each with its own alpha spread over its four channel lanes.
    const __m128i colour = _mm_setr_epi16(Lane(cb), Lane(cg), Lane(cr), 0, Lane(cb), Lane(cg), Lane(cr), 0);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i alphas = _mm_set1_epi16(Lane(alpha));
    const auto blend = [&](__m128i d, __m128i a) {
        return Div255(_mm_add_epi16(_mm_mullo_epi16(colour, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
    };
    for (; i + 4 <= count; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, mask + i, sizeof four);
        if (four == 0) continue;
        // a0..a3 in the low four 16-bit lanes, then each pixel's alpha in its pixel's lanes.
        const __m128i a =
            Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), alphas));
        const __m128i pairs = _mm_unpacklo_epi16(a, a);  // a0 a0 a1 a1 a2 a2 a3 a3
        auto* at = reinterpret_cast<__m128i*>(row + i);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i mixed =
            _mm_or_si128(_mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pairs, pairs)),
                                          blend(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pairs, pairs))),
                         opaque);
        const __m128i untouched = _mm_cmpeq_epi32(pairs, zero);  // a pixel whose alpha came to 0
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(untouched, d), _mm_andnot_si128(untouched, mixed)));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t a = Div255(mask[i] * alpha);
        if (a != 0) row[i] = BlendPixel(row[i], cr, cg, cb, a);
    }
}

}  // namespace engine::present
