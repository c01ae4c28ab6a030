// Feeds arbitrary frames through every Socket.IO / Engine.IO decoder the client runs on what a server
// sends, and re-encodes what decodes: nothing may crash, hang or throw, and what we encode must decode.
#include "platform/net/socketio/SocketIoCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace engine::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view frame(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    auto engine = DecodeEnginePacket(frame, &error);
    if (!engine) return 0;
    if (EncodeEnginePacket(engine->type, engine->data) != frame) std::abort();

    if (engine->type == EnginePacketType::Open) {
        DecodeEngineHandshake(engine->data, &error);
        return 0;
    }
    if (engine->type != EnginePacketType::Message) return 0;

    auto packet = DecodeSocketPacket(engine->data, &error);
    if (!packet) return 0;
    if (!DecodeSocketPacket(EncodeSocketPacket(*packet), &error)) std::abort();

    if (auto event = DecodeSocketEvent(*packet, &error)) {
        // Sending the argument back out, as a handler that echoes would.
        bool wasJson = false;
        auto echo = MakeSocketEvent(packet->nsp, event->name, event->argument, &wasJson);
        if (!DecodeSocketPacket(EncodeSocketPacket(echo), &error)) std::abort();
    }
    return 0;
}
