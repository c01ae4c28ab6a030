/*
 * Walks UTF-8 with ICU's macros, which move a 32-bit byte offset past one code point at a time,
 * and builds validation, UTF-16LE conversion, counting and cutting on that walk. The two
 * conversions reject malformed input, while counting and cutting step over it. Upper-casing goes
 * through an ICU string instead. Nothing here keeps state between calls.
 */
#include "platform/text/Unicode.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace engine::text {
namespace {

// Byte offset of code point `index` (or the end when the text is shorter).
std::size_t OffsetOfCodePoint(std::string_view text, std::size_t index) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    // A malformed sequence makes c negative but still moves offset forward, so the loop ends on
    // any input and counts that sequence as one step.
    for (std::size_t n = 0; n < index && offset < length; ++n) {
        UChar32 c;
        U8_NEXT(s, offset, length, c);
        (void)c;
    }
    return static_cast<std::size_t>(offset);
}

}  // namespace

// Needs `at` below text.size(), because U8_NEXT reads a byte before it checks the length.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    auto offset = static_cast<int32_t>(at);
    UChar32 c;
    U8_NEXT(s, offset, static_cast<int32_t>(text.size()), c);
    at = static_cast<std::size_t>(offset);
    return static_cast<char32_t>(c);
}

bool IsWhiteSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    int32_t offset = 0;
    while (offset < length) {
        UChar32 c;
        U8_NEXT(s, offset, length, c);
        if (c < 0) return false;
    }
    return true;
}

// Validating first means c is never negative in the loop below, so both branches encode real code
// points.
std::optional<std::vector<std::uint8_t>> Utf8ToUtf16Le(std::string_view text) {
    if (!IsValidUtf8(text)) return std::nullopt;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    std::vector<std::uint8_t> out;
    // Two output bytes per input byte is the upper bound, reached by ASCII; a four-byte sequence
    // becomes four bytes.
    out.reserve(text.size() * 2);
    auto put = [&out](uint16_t unit) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    };
    int32_t offset = 0;
    while (offset < length) {
        UChar32 c;
        U8_NEXT(s, offset, length, c);
        if (U_IS_BMP(c)) {
            put(static_cast<uint16_t>(c));
        } else {
            // Above U+FFFF the lead unit goes first, each unit low byte first: U+1F600 is D83D
            // DE00, stored as 3D D8 00 DE.
            put(static_cast<uint16_t>(U16_LEAD(c)));
            put(static_cast<uint16_t>(U16_TRAIL(c)));
        }
    }
    return out;
}

std::optional<std::string> Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&bytes](std::size_t i) { return static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    for (std::size_t i = 0; i < units; ++i) {
        UChar32 c = unitAt(i);
        if (U16_IS_SURROGATE(c)) {
            // Rejects a trail with no lead before it, a lead at the very end, and a lead followed
            // by anything but a trail.
            if (!U16_IS_SURROGATE_LEAD(c) || i + 1 >= units || !U16_IS_TRAIL(unitAt(i + 1))) return std::nullopt;
            c = U16_GET_SUPPLEMENTARY(c, unitAt(i + 1));
            // The trail unit was used up with its lead, so the loop must not read it again.
            ++i;
        }
        uint8_t buffer[4];
        int32_t n = 0;
        UBool error = false;
        U8_APPEND(buffer, n, 4, c, error);
        if (error) return std::nullopt;
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

std::string ToUpper(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return std::string(text);
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The root locale keeps the result independent of the machine's language; under Turkish rules
    // "i" would become a dotted capital.
    u.toUpper(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

std::size_t CodePointLength(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    std::size_t count = 0;
    while (offset < length) {
        UChar32 c;
        U8_NEXT(s, offset, length, c);
        (void)c;
        ++count;
    }
    return count;
}

// Cuts "añb" with start 1 and count 1 like this: begin is byte 1, rest is "ñb", end is 2 bytes,
// giving "ñ". Since begin never passes the text's size, substr cannot throw.
std::string SubstringByCodePoints(std::string_view text, std::size_t start, std::size_t count) {
    const std::size_t begin = OffsetOfCodePoint(text, start);
    std::string_view rest = text.substr(begin);
    const std::size_t end = count == kWholeText ? rest.size() : OffsetOfCodePoint(rest, count);
    return std::string(rest.substr(0, end));
}

}  // namespace engine::text
