// The strict decoder on any text: an accepted text, its white space aside, must be exactly what the
// encoder writes for the decoded bytes.
#include "platform/crypto/Base64.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The ASCII white space the decoder skips: space, tab, line feed, vertical tab, form feed, return.
bool IsSkipped(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = engine::crypto::Base64Decode(text)) {
        std::string significant;
        for (char c : text)
            if (!IsSkipped(c)) significant += c;
        if (engine::crypto::Base64Encode(*bytes) != significant) __builtin_trap();
    }
    auto encoded = engine::crypto::Base64Encode(engine::crypto::ByteView(data, size));
    auto decoded = engine::crypto::Base64Decode(encoded);
    if (!decoded || *decoded != engine::crypto::Bytes(data, data + size)) __builtin_trap();
    return 0;
}
