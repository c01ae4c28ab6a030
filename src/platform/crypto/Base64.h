#pragma once
// Base64 (RFC 4648, standard alphabet, "=" padding). The decoder is strict on purpose: text that is not
// what an encoder writes (white space aside) is rejected, so garbage (a scanned code, a damaged stored
// value) is reported instead of decoding to something else.

#include "platform/crypto/Crypto.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

std::string Base64Encode(ByteView data);

// ASCII white space (space, tab, line breaks, vertical tab, form feed) is skipped anywhere. Of what is
// left, std::nullopt unless: the length is a multiple of four; every character is A-Z, a-z, 0-9, "+" or
// "/" except one or two "=" at the very end; and the bits that padding leaves unused are zero. The empty
// text decodes to no bytes.
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace engine::crypto
