// QR decoding of small fuzzed gray frames: the first two bytes give the size (up to 64 x 64), the rest
// are the pixels. A text found must be valid UTF-8-sized output, and nothing may crash.
#include "platform/media/QrCode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int width = 1 + data[0] % 64;
    const int height = 1 + data[1] % 64;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 255);
    for (std::size_t i = 2; i < size && i - 2 < pixels.size(); ++i) pixels[i - 2] = data[i];
    if (auto text = engine::media::QrCode::DecodeGray(pixels.data(), width, height, width)) {
        if (text->size() > 8000) __builtin_trap();
    }
    return 0;
}
