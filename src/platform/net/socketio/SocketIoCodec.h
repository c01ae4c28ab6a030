#pragma once
// Engine.IO v4 and Socket.IO v5 packets as text, with no I/O, so they can be tested and fuzzed on
// their own. Over the WebSocket transport each text frame is one Engine.IO packet (a type digit and its
// data); the data of a "message" packet is one Socket.IO packet:
//   <type>[<attachments>-][<namespace>,][<ack id>][<JSON>]
// Decoders never throw: bad input gives nullopt and a reason in *error.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

enum class EnginePacketType : char {
    Open = '0',
    Close = '1',
    Ping = '2',
    Pong = '3',
    Message = '4',
    Upgrade = '5',
    Noop = '6',
};

struct EnginePacket {
    EnginePacketType type{EnginePacketType::Noop};
    std::string_view data;  // the rest of the frame (a view into it)
};

// What the server's "open" packet says about the connection.
struct EngineHandshake {
    std::string sid;
    std::chrono::milliseconds pingInterval{0};
    std::chrono::milliseconds pingTimeout{0};
    std::size_t maxPayload{0};  // 0: the server named no limit
};

enum class SocketPacketType : int {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

struct SocketPacket {
    SocketPacketType type{SocketPacketType::Event};
    std::string nsp{"/"};
    std::optional<std::uint64_t> ackId;
    std::size_t attachments{0};  // binary packet types only
    nlohmann::ordered_json data =
        nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);  // discarded: no payload

    bool HasData() const { return !data.is_discarded(); }
};

// A received event: its name and its first argument as the program reads it (a string argument as it
// stands, any other value as its JSON text, no argument as the empty text).
struct SocketEvent {
    std::string name;
    std::string argument;
};

std::optional<EnginePacket> DecodeEnginePacket(std::string_view frame, std::string* error);
std::string EncodeEnginePacket(EnginePacketType type, std::string_view data = {});

std::optional<EngineHandshake> DecodeEngineHandshake(std::string_view data, std::string* error);

std::optional<SocketPacket> DecodeSocketPacket(std::string_view text, std::string* error);
std::string EncodeSocketPacket(const SocketPacket& packet);

// Reads an Event packet's name and first argument.
std::optional<SocketEvent> DecodeSocketEvent(const SocketPacket& packet, std::string* error);

// An Event packet for `name` with one argument: the JSON value of `jsonText`, or, when the text is not
// JSON (or nests too deeply), the text itself as a JSON string; *wasJson tells which.
SocketPacket MakeSocketEvent(std::string_view nsp, std::string_view name, std::string_view jsonText, bool* wasJson);

}  // namespace engine::net
