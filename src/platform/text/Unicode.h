#pragma once
// UTF-8 <-> UTF-16LE, upper case and cuts by code point. Text in the program is UTF-8 std::string;
// UTF-16LE bytes exist only where a wire format wants them (the kept login's encryption).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

inline constexpr std::size_t kWholeText = static_cast<std::size_t>(-1);

bool IsValidUtf8(std::string_view text);

// The code point that starts at byte `at` of valid UTF-8 text, with `at` moved past it.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

// Whether the code point is white space as the platform's regular expressions read "\s", without
// compiling one: the first compile builds the regular expressions' Unicode sets, a millisecond
// and more than a megabyte.
bool IsWhiteSpace(char32_t c);

// Empty optional when the input is not valid UTF-8 (bad sequence, surrogate, overlong form).
std::optional<std::vector<std::uint8_t>> Utf8ToUtf16Le(std::string_view text);
// Empty optional on an odd byte count or an unpaired surrogate.
std::optional<std::string> Utf16LeToUtf8(std::span<const std::uint8_t> bytes);

// Full Unicode upper case, culture-independent ("ß" -> "SS", "ñ" -> "Ñ"). Invalid bytes become U+FFFD.
std::string ToUpper(std::string_view text);

// Length in code points. Each invalid byte counts as one (it would show as U+FFFD).
std::size_t CodePointLength(std::string_view text);
// The code points [start, start + count) of the text; never splits a UTF-8 sequence. A start past the
// end gives the empty text; a count past the end stops at the end.
std::string SubstringByCodePoints(std::string_view text, std::size_t start, std::size_t count = kWholeText);

}  // namespace engine::text
