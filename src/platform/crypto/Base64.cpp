/*
 * Base64 text conversion in both directions over a 24-bit group: three bytes on one side, four
 * 6-bit characters on the other. Encoding walks whole groups and then pads the one or two bytes
 * left over. Decoding first strips white space, then checks and rebuilds each group, giving up at
 * the first fault so that no partial result gets out. Both directions share one alphabet, from
 * which the reverse table is built.
 */
#include "platform/crypto/Base64.h"

#include <array>

namespace engine::crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xff;

// One entry for each possible byte value, so a lookup indexed by an unsigned char is in range
// whatever the input holds.
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& v : table) v = kInvalid;
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

bool IsAsciiWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::string Base64Encode(ByteView data) {
    std::string out;
    // Exact output length: 1 byte gives 3 / 3 * 4 = 4 characters, 4 bytes give 6 / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    std::size_t rest = data.size() - i;
    if (rest > 0) {
        // The bytes that are absent stay zero, which the decoder later insists on. The single byte
        // 0x41 gives n = 0x410000, hence indexes 16 and 16: "QQ==".
        std::uint32_t n = data[i] << 16;
        if (rest == 2) n |= data[i + 1] << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view input) {
    // White space carries nothing: a code read from a scan or a file may end in a line break.
    std::string text;
    text.reserve(input.size());
    for (char c : input)
        if (!IsAsciiWhiteSpace(c)) text += c;
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool lastGroup = i + 4 == text.size();
        // Only the last group may be padded; in earlier groups "=" goes through the table and is
        // refused.
        std::size_t pad = lastGroup ? padding : 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint8_t v = 0;
            if (k < 4 - pad) {
                v = kDecode[static_cast<unsigned char>(text[i + k])];
                if (v == kInvalid) return std::nullopt;  // also "=" anywhere but the end
            }
            n = (n << 6) | v;
        }
        // With two "=" only the top 8 of the 24 bits are data. "QQ==" gives 0x410000 and passes;
        // "QR==" gives 0x411000 and is refused, so one byte has just one accepted spelling.
        if (pad == 2 && (n & 0xffff) != 0) return std::nullopt;
        if (pad == 1 && (n & 0xff) != 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xff));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n & 0xff));
    }
    return out;
}

}  // namespace engine::crypto
