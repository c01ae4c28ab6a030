#pragma once
// Base64 (RFC 4648, standard alphabet, "=" padding). The decoder is strict on purpose: text that is not
// exactly what an encoder writes is rejected, so garbage (a scanned code, a damaged stored value) is
// reported instead of decoding to something else.

#include "platform/crypto/Crypto.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

std::string Base64Encode(ByteView data);

// std::nullopt unless: the length is a multiple of four; every character is A-Z, a-z, 0-9, "+" or "/"
// except one or two "=" at the very end; and the bits that padding leaves unused are zero (so each byte
// string has exactly one accepted text). No white space or line breaks. The empty text decodes to
// no bytes.
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace engine::crypto
