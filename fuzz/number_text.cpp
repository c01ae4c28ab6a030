// Number formatting with fuzzed patterns and number parsing of fuzzed text, in both cultures. The
// first bytes pick the value; the rest is the pattern (and the text to parse). Nothing may crash, and
// a number written with "R" must read back as itself.
#include "platform/text/NumberFormat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

using engine::text::Culture;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const Culture& culture = (data[8] & 1) ? Culture::SpanishSpain() : Culture::Invariant();
    std::string_view pattern(reinterpret_cast<const char*>(data + 9), size - 9);
    if (pattern.size() > 256) pattern = pattern.substr(0, 256);

    (void)engine::text::TryFormatNumber(value, pattern, culture);
    (void)engine::text::TryFormatNumber(static_cast<float>(value), pattern, culture);
    long long integer;
    std::memcpy(&integer, data, sizeof integer);
    (void)engine::text::TryFormatNumber(integer, pattern, culture);

    (void)engine::text::ParseDouble(pattern, culture);
    (void)engine::text::ParseInt64(pattern, culture);

    if (std::isfinite(value)) {
        auto text = engine::text::TryFormatNumber(value, "R", culture);
        if (!text) __builtin_trap();
        auto back = engine::text::ParseDouble(*text, culture);
        if (!back || *back != value) __builtin_trap();
    }
    return 0;
}
