/*
 * Turns received text into Engine.IO and Socket.IO packets and packets back into text, keeping no
 * state between calls. DecodeEnginePacket splits a frame; the data of an open packet is for
 * DecodeEngineHandshake, that of a message packet for DecodeSocketPacket, whose Event result
 * DecodeSocketEvent reduces to a name and a text. Outgoing events run the other way, from
 * MakeSocketEvent through EncodeSocketPacket to EncodeEnginePacket. Parsing goes through
 * ParseJson, which limits nesting and does not throw on bad syntax.
 */
#include "platform/net/socketio/SocketIoCodec.h"

#include "platform/engine/JsonDepth.h"

#include <fmt/format.h>

namespace engine::net {
namespace {

using Json = nlohmann::ordered_json;

// Longest ack id we read: more digits would not fit the 64-bit id.
constexpr std::size_t kMaxAckDigits = 18;
// Handshake times beyond a day are not a server's real intent and would overflow the timers.
constexpr long long kMaxHandshakeMillis = 24LL * 60 * 60 * 1000;

// A null error is allowed: MakeSocketEvent passes one through ParseJson. The callers ignore the
// false and return nullopt themselves.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Plain comparison also holds for negative char values, for which std::isdigit is undefined.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The replace handler writes U+FFFD for invalid UTF-8, where dump would throw by default.
// MakeSocketEvent can wrap any text in a JSON string, so such bytes can get here.
std::string DumpJson(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Parses JSON without exceptions; nullopt on a syntax error or too deep a nesting.
std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    // Depth is checked on the raw text, before a tree is built, because dumping a value later
    // recurses once per level.
    if (!JsonDepthWithin(text, kMaxJsonDepth)) {
        Fail(error, fmt::format("JSON nested deeper than {}", kMaxJsonDepth));
        return std::nullopt;
    }
    // With exceptions off, a syntax error yields a discarded value. It must not be passed on,
    // since SocketPacket uses discarded to mean no payload.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        Fail(error, "payload is not JSON");
        return std::nullopt;
    }
    return value;
}

std::optional<std::chrono::milliseconds> ReadMillis(const Json& object, const char* key, std::string* error) {
    auto it = object.find(key);
    // 25000.0 is stored as a float and is refused, like a missing key.
    if (it == object.end() || !it->is_number_integer()) {
        Fail(error, fmt::format("handshake has no integer \"{}\"", key));
        return std::nullopt;
    }
    // An unsigned value is cut to one past the limit, 86400001, before the signed cast, so
    // 18446744073709551615 is refused as too large instead of turning into -1. Parsed negative
    // numbers take the other branch.
    long long value =
        it->is_number_unsigned()
            ? static_cast<long long>(std::min<std::uint64_t>(it->get<std::uint64_t>(), kMaxHandshakeMillis + 1))
            : it->get<long long>();
    if (value <= 0 || value > kMaxHandshakeMillis) {
        Fail(error, fmt::format("handshake \"{}\" out of range", key));
        return std::nullopt;
    }
    return std::chrono::milliseconds(value);
}

// What each packet type may carry, as the reference parser checks it.
bool PayloadFits(SocketPacketType type, const Json& data) {
    switch (type) {
        case SocketPacketType::Connect:
            return data.is_object();
        case SocketPacketType::Disconnect:
            // DecodeSocketPacket asks only when text is left after the header, so "1" is accepted
            // and "1{}" refused.
            return false;
        case SocketPacketType::ConnectError:
            return data.is_object() || data.is_string();
        case SocketPacketType::Event:
        case SocketPacketType::BinaryEvent:
            // The empty test must come first: data[0] on a const array does not check its bounds.
            return data.is_array() && !data.empty() && data[0].is_string();
        case SocketPacketType::Ack:
        case SocketPacketType::BinaryAck:
            return data.is_array();
    }
    return false;
}

// Events and acks mean nothing without their argument array.
bool NeedsData(SocketPacketType type) {
    // The other types may come bare: "0" decodes as a Connect whose data stays discarded.
    return type == SocketPacketType::Event || type == SocketPacketType::BinaryEvent || type == SocketPacketType::Ack ||
           type == SocketPacketType::BinaryAck;
}

bool IsBinary(SocketPacketType type) {
    return type == SocketPacketType::BinaryEvent || type == SocketPacketType::BinaryAck;
}

}  // namespace

std::optional<EnginePacket> DecodeEnginePacket(std::string_view frame, std::string* error) {
    if (frame.empty()) {
        Fail(error, "empty Engine.IO packet");
        return std::nullopt;
    }
    char type = frame.front();
    if (type < '0' || type > '6') {
        Fail(error, fmt::format("unknown Engine.IO packet type 0x{:02x}", static_cast<unsigned char>(type)));
        return std::nullopt;
    }
    // The enum values are the digit characters themselves, so nothing is subtracted, unlike the
    // Socket.IO type. The frame 42["a",1] gives Message with data 2["a",1]; the frame's buffer
    // must outlive the packet.
    return EnginePacket{static_cast<EnginePacketType>(type), frame.substr(1)};
}

std::string EncodeEnginePacket(EnginePacketType type, std::string_view data) {
    std::string frame;
    frame.reserve(data.size() + 1);
    frame += static_cast<char>(type);
    frame += data;
    return frame;
}

std::optional<EngineHandshake> DecodeEngineHandshake(std::string_view data, std::string* error) {
    auto json = ParseJson(data, error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        Fail(error, "handshake is not a JSON object");
        return std::nullopt;
    }
    EngineHandshake handshake;
    auto sid = json->find("sid");
    if (sid == json->end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) {
        Fail(error, "handshake has no \"sid\"");
        return std::nullopt;
    }
    handshake.sid = sid->get<std::string>();
    auto interval = ReadMillis(*json, "pingInterval", error);
    if (!interval) return std::nullopt;
    auto timeout = ReadMillis(*json, "pingTimeout", error);
    if (!timeout) return std::nullopt;
    handshake.pingInterval = *interval;
    handshake.pingTimeout = *timeout;
    // Optional, unlike the times: a missing, negative or fractional value leaves 0 and the
    // handshake still succeeds.
    if (auto max = json->find("maxPayload"); max != json->end() && max->is_number_unsigned())
        handshake.maxPayload = static_cast<std::size_t>(max->get<std::uint64_t>());
    return handshake;
}

// Index i moves over the header once, so the blocks must stay in wire order. For 51-/chat,12["a"]
// they read BinaryEvent, 1 attachment, namespace /chat, ack id 12 and the payload ["a"].
std::optional<SocketPacket> DecodeSocketPacket(std::string_view text, std::string* error) {
    if (text.empty()) {
        Fail(error, "empty Socket.IO packet");
        return std::nullopt;
    }
    if (text[0] < '0' || text[0] > '6') {
        Fail(error, fmt::format("unknown Socket.IO packet type 0x{:02x}", static_cast<unsigned char>(text[0])));
        return std::nullopt;
    }
    SocketPacket packet;
    packet.type = static_cast<SocketPacketType>(text[0] - '0');
    std::size_t i = 1;

    if (IsBinary(packet.type)) {
        std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]) && i - start < kMaxAckDigits) ++i;
        // The loop stops after 18 digits, so a 19th stands where '-' must be and is refused here;
        // stoull therefore cannot overflow.
        if (i == start || i >= text.size() || text[i] != '-') {
            Fail(error, "binary packet without an attachment count");
            return std::nullopt;
        }
        packet.attachments = std::stoull(std::string(text.substr(start, i - start)));
        ++i;
    }

    if (i < text.size() && text[i] == '/') {
        std::size_t comma = text.find(',', i);
        // Without a comma the namespace takes the rest of the text, so "1/chat" has no ack id and
        // no payload.
        std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        packet.nsp = std::string(text.substr(i, end - i));
        i = comma == std::string_view::npos ? end : comma + 1;
    }

    // A digit here can only start an ack id, as PayloadFits accepts no bare number as a payload.
    if (i < text.size() && IsDigit(text[i])) {
        std::size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i - start > kMaxAckDigits) {
            Fail(error, "ack id too long");
            return std::nullopt;
        }
        packet.ackId = std::stoull(std::string(text.substr(start, i - start)));
    }

    if (i < text.size()) {
        auto data = ParseJson(text.substr(i), error);
        if (!data) return std::nullopt;
        if (!PayloadFits(packet.type, *data)) {
            Fail(error, fmt::format("payload does not fit a packet of type {}", static_cast<int>(packet.type)));
            return std::nullopt;
        }
        packet.data = std::move(*data);
    } else if (NeedsData(packet.type)) {
        Fail(error, fmt::format("a packet of type {} needs a payload", static_cast<int>(packet.type)));
        return std::nullopt;
    }
    return packet;
}

std::string EncodeSocketPacket(const SocketPacket& packet) {
    std::string text;
    text += static_cast<char>('0' + static_cast<int>(packet.type));
    if (IsBinary(packet.type)) text += fmt::format("{}-", packet.attachments);
    // The root namespace is left out, giving 2["a",1]; another one is written with its comma, as
    // in 2/chat,["a",1].
    if (!packet.nsp.empty() && packet.nsp != "/") {
        text += packet.nsp;
        text += ',';
    }
    if (packet.ackId) text += std::to_string(*packet.ackId);
    if (packet.HasData()) text += DumpJson(packet.data);
    return text;
}

std::optional<SocketEvent> DecodeSocketEvent(const SocketPacket& packet, std::string* error) {
    // The payload is checked again because a packet may be built by hand, and the reads below rely
    // on a leading string.
    if (packet.type != SocketPacketType::Event || !PayloadFits(packet.type, packet.data)) {
        Fail(error, "not an event packet");
        return std::nullopt;
    }
    SocketEvent event;
    event.name = packet.data[0].get<std::string>();
    if (packet.data.size() > 1) {
        const Json& argument = packet.data[1];
        // Both "7" and 7 arrive as the text 7. Arguments after the first are dropped.
        event.argument = argument.is_string() ? argument.get<std::string>() : DumpJson(argument);
    }
    return event;
}

SocketPacket MakeSocketEvent(std::string_view nsp, std::string_view name, std::string_view jsonText, bool* wasJson) {
    SocketPacket packet;
    packet.type = SocketPacketType::Event;
    packet.nsp = std::string(nsp);
    // The default data is discarded, and push_back on that would throw.
    packet.data = Json::array();
    packet.data.push_back(std::string(name));
    auto value = ParseJson(jsonText, nullptr);
    bool isJson = value.has_value();
    // With the name addUser, {"id":7} encodes as 2["addUser",{"id":7}], while hello becomes the
    // string "hello" and an empty text "".
    packet.data.push_back(isJson ? std::move(*value) : Json(std::string(jsonText)));
    if (wasJson) *wasJson = isJson;
    return packet;
}

}  // namespace engine::net
