// The strict decoder on any text: an accepted text must be exactly what the encoder writes for the
// decoded bytes.
#include "platform/crypto/Base64.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = engine::crypto::Base64Decode(text)) {
        if (engine::crypto::Base64Encode(*bytes) != text) __builtin_trap();
    }
    auto encoded = engine::crypto::Base64Encode(engine::crypto::ByteView(data, size));
    auto decoded = engine::crypto::Base64Decode(encoded);
    if (!decoded || *decoded != engine::crypto::Bytes(data, data + size)) __builtin_trap();
    return 0;
}
