#pragma once
// Hashing and password-based encryption on OpenSSL. Bytes in and out; text callers pass their UTF-8
// (or UTF-16LE) bytes through AsBytes().

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string AsText(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// 32 lower-case hexadecimal digits.
std::string Md5Hex(ByteView data);

// PBKDF2 with HMAC-SHA1 (RFC 2898). Gives `length` bytes; empty when iterations or length is not
// positive or OpenSSL fails (logged).
Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length);

constexpr std::size_t kAesKeySize = 32;
constexpr std::size_t kAesIvSize = 16;

// AES-256-CBC with PKCS#7 padding. A key of other than 32 bytes or an IV of other than 16 is a failure.
std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);
// std::nullopt when the cipher text is not a whole number of blocks or its padding does not check (a
// wrong key is usually caught by the padding, but not always).
std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

}  // namespace engine::crypto
