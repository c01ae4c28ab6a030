// Image bytes from the network or a file: decoding gives a consistent picture or an error.
#include "platform/media/ImageCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::media::ImageByteView bytes(data, size);
    std::string error;
    for (auto decoded : {engine::media::DecodePng(bytes, &error), engine::media::DecodeJpeg(bytes, &error)}) {
        if (decoded && !decoded->Valid()) __builtin_trap();
    }
    return 0;
}
