/*
 * Checks the Socket.IO codec without a network, by running tables of texts through it. Two layers
 * are covered in turn: the Engine.IO packet, which is a type digit followed by data, and the
 * Socket.IO packet, which is the data of an Engine.IO message. From a decoded Socket.IO packet an
 * event's name and argument are then drawn. The sending side is tested by building an event from
 * plain text, encoding it and reading it back through the same decoders. The tests share no state,
 * so a row can be added to a table without touching the others.
 */
#include "platform/net/socketio/SocketIoCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::net {
namespace {

TEST(SocketIoCodec, EnginePacketsDecodeByTypeDigit) {
    struct Case {
        // A std::string, so that the frame made of one NUL byte keeps its length of 1. As a C
        // string it would be the same as the empty frame.
        std::string frame;
        bool ok;
        EnginePacketType type;
        std::string data;
    };
    // Only the first character is the type: "42[\"e\"]" is a Message (4) whose data "2[\"e\"]" is
    // left for the Socket.IO decoder. The refused rows are an empty frame, a digit just past the
    // last type, a letter and a NUL byte; their type is never compared.
    const Case cases[] = {
        {"0{\"sid\":\"a\"}", true, EnginePacketType::Open, "{\"sid\":\"a\"}"},
        {"1", true, EnginePacketType::Close, ""},
        {"2", true, EnginePacketType::Ping, ""},
        {"2probe", true, EnginePacketType::Ping, "probe"},
        {"3", true, EnginePacketType::Pong, ""},
        {"42[\"e\"]", true, EnginePacketType::Message, "2[\"e\"]"},
        {"5", true, EnginePacketType::Upgrade, ""},
        {"6", true, EnginePacketType::Noop, ""},
        {"", false, {}, ""},
        {"7", false, {}, ""},
        {"x42", false, {}, ""},
        {std::string("\0", 1), false, {}, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto packet = DecodeEnginePacket(c.frame, &error);
        // A fatal check, because the lines below dereference the packet and would read an empty
        // optional if a valid frame were refused.
        ASSERT_EQ(packet.has_value(), c.ok) << c.frame;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.frame;
            continue;
        }
        EXPECT_EQ(packet->type, c.type) << c.frame;
        EXPECT_EQ(packet->data, c.data) << c.frame;
        // Encoding must give back the frame exactly: Ping with the data "probe" becomes "2probe"
        // again.
        EXPECT_EQ(EncodeEnginePacket(packet->type, packet->data), c.frame);
    }
}

TEST(SocketIoCodec, HandshakeNeedsSidAndPositivePingTimes) {
    struct Case {
        std::string json;
        bool ok;
    };
    // Only sid and the two ping times are required, as the second row shows. An empty or numeric
    // sid is refused, and so is a time that is missing, quoted, zero, negative or fractional. The
    // two huge times are valid JSON integers but out of range: 18446744073709551615 is the largest
    // unsigned 64-bit number and would turn into -1 if it were cast to a signed one.
    const Case cases[] = {
        {R"({"sid":"abc","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})", true},
        {R"({"sid":"abc","pingInterval":300,"pingTimeout":200})", true},
        {R"({"pingInterval":300,"pingTimeout":200})", false},
        {R"({"sid":"","pingInterval":300,"pingTimeout":200})", false},
        {R"({"sid":7,"pingInterval":300,"pingTimeout":200})", false},
        {R"({"sid":"a","pingTimeout":200})", false},
        {R"({"sid":"a","pingInterval":"300","pingTimeout":200})", false},
        {R"({"sid":"a","pingInterval":0,"pingTimeout":200})", false},
        {R"({"sid":"a","pingInterval":-5,"pingTimeout":200})", false},
        {R"({"sid":"a","pingInterval":1.5,"pingTimeout":200})", false},
        {R"({"sid":"a","pingInterval":18446744073709551615,"pingTimeout":200})", false},
        {R"({"sid":"a","pingInterval":300,"pingTimeout":99999999999})", false},
        {R"(["sid"])", false},
        {R"({"sid":"a",)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto handshake = DecodeEngineHandshake(c.json, &error);
        EXPECT_EQ(handshake.has_value(), c.ok) << c.json << " " << error;
    }
    // The error pointer may be null for callers that don't want the reason. The values below
    // belong to the first row, so that row must stay first.
    auto handshake = DecodeEngineHandshake(cases[0].json, nullptr);
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->sid, "abc");
    EXPECT_EQ(handshake->pingInterval.count(), 25000);
    EXPECT_EQ(handshake->pingTimeout.count(), 20000);
    EXPECT_EQ(handshake->maxPayload, 1000000u);
}

TEST(SocketIoCodec, SocketPacketsDecodeNamespaceAckIdAndPayload) {
    using T = SocketPacketType;
    struct Case {
        std::string text;
        T type;
        std::string nsp;
        long long ackId;   // -1: none
        std::string data;  // dumped; "" when none
    };
    // The parts come in a fixed order: type digit, attachment count with a dash (binary types),
    // namespace up to a comma, ack id, payload. So "212[\"hello\"]" is an Event (2) with ack id
    // 12, and "2/chat,7[...]" is an Event in "/chat" with ack id 7. In "51-[...]" the 1 counts
    // attachments and is no ack id. Without a namespace the packet belongs to "/", and the comma
    // may be left out when nothing follows, as in "0/admin".
    const Case cases[] = {
        {"0", T::Connect, "/", -1, ""},
        {"0{\"sid\":\"x\"}", T::Connect, "/", -1, "{\"sid\":\"x\"}"},
        {"0/admin,{\"sid\":\"x\"}", T::Connect, "/admin", -1, "{\"sid\":\"x\"}"},
        {"0/admin,", T::Connect, "/admin", -1, ""},
        {"0/admin", T::Connect, "/admin", -1, ""},
        {"1", T::Disconnect, "/", -1, ""},
        {"1/admin,", T::Disconnect, "/admin", -1, ""},
        {"2[\"hello\",1]", T::Event, "/", -1, "[\"hello\",1]"},
        {"212[\"hello\"]", T::Event, "/", 12, "[\"hello\"]"},
        {"2/chat,7[\"m\",{\"a\":[1,2]}]", T::Event, "/chat", 7, "[\"m\",{\"a\":[1,2]}]"},
        {"33[]", T::Ack, "/", 3, "[]"},
        {"4{\"message\":\"no\"}", T::ConnectError, "/", -1, "{\"message\":\"no\"}"},
        {"4\"no\"", T::ConnectError, "/", -1, "\"no\""},
        {"51-[\"up\",{\"_placeholder\":true,\"num\":0}]", T::BinaryEvent, "/", -1,
         "[\"up\",{\"_placeholder\":true,\"num\":0}]"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto packet = DecodeSocketPacket(c.text, &error);
        ASSERT_TRUE(packet) << c.text << ": " << error;
        EXPECT_EQ(packet->type, c.type) << c.text;
        EXPECT_EQ(packet->nsp, c.nsp) << c.text;
        // The cast gives both branches a signed type, so that -1 can stand for "no ack id".
        EXPECT_EQ(packet->ackId ? static_cast<long long>(*packet->ackId) : -1, c.ackId) << c.text;
        EXPECT_EQ(packet->HasData() ? packet->data.dump() : "", c.data) << c.text;
        // What we encode decodes to the same packet.
        auto again = DecodeSocketPacket(EncodeSocketPacket(*packet), nullptr);
        ASSERT_TRUE(again) << c.text;
        // The two encodings are compared with each other, not with the row's text: "0/admin" and
        // "0/admin," decode to the same packet, so the encoder can reproduce at most one of them.
        EXPECT_EQ(EncodeSocketPacket(*again), EncodeSocketPacket(*packet)) << c.text;
    }
}

TEST(SocketIoCodec, MalformedSocketPacketsAreRefused) {
    // The type decides which payloads are allowed, so valid JSON of the wrong kind is refused as
    // well. The long ack id has 21 digits, while the largest unsigned 64-bit number has 20. The
    // last row is well-formed JSON, refused for its 200 levels of nesting alone.
    const std::string cases[] = {
        "",
        "7",
        "a[\"x\"]",
        "2",           // an event needs a payload
        "2[\"x\"",     // not JSON
        "2{\"x\":1}",  // an event payload is an array
        "2[]",         // with a name
        "2[1,2]",      // that is a string
        "2hello",      // not JSON
        "0[\"x\"]",    // connect carries an object
        "1{\"a\":1}",  // disconnect carries nothing
        "4[1]",        // connect error: object or string
        "3{}",         // ack: array
        "5[\"x\"]",    // binary without an attachment count
        "5x-[\"x\"]",
        "2123456789012345678901[\"x\"]",                      // ack id beyond 64 bits
        "2" + std::string(200, '[') + std::string(200, ']'),  // nested past the limit
    };
    for (const auto& text : cases) {
        // Fresh for each row, so a reason left by an earlier row can't hide a refusal that gives
        // none.
        std::string error;
        EXPECT_FALSE(DecodeSocketPacket(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SocketIoCodec, EventArgumentIsTheStringAsItStandsOrJsonText) {
    struct Case {
        std::string payload;
        std::string name;
        std::string argument;
    };
    // A string argument arrives without its quotes and escapes, so JSON sent inside a string is
    // ready to be parsed; other values arrive as compact JSON text with their keys in the order
    // sent ("b" before "a"). Arguments after the first are ignored. A missing argument and an
    // empty string both give "", so a handler can't tell them apart.
    const Case cases[] = {
        {R"(["captureCommand","{\"command\":\"ruletaPorTiempo\",\"data\":1}"])", "captureCommand",
         R"({"command":"ruletaPorTiempo","data":1})"},
        {R"(["e",{"b":1,"a":[true,null,1.5]}])", "e", R"({"b":1,"a":[true,null,1.5]})"},
        {R"(["e",42])", "e", "42"},
        {R"(["e",null])", "e", "null"},
        {R"(["e",""])", "e", ""},
        {R"(["e"])", "e", ""},
        {R"(["e","first","second"])", "e", "first"},
        {R"(["ñandú","\u00e9"])", "ñandú", "é"},
    };
    for (const auto& c : cases) {
        auto packet = DecodeSocketPacket("2" + c.payload, nullptr);
        ASSERT_TRUE(packet) << c.payload;
        std::string error;
        auto event = DecodeSocketEvent(*packet, &error);
        ASSERT_TRUE(event) << c.payload << ": " << error;
        EXPECT_EQ(event->name, c.name);
        EXPECT_EQ(event->argument, c.argument) << c.payload;
    }
    // A packet that is not an event yields nothing, also when no error text is asked for.
    SocketPacket connect;
    connect.type = SocketPacketType::Connect;
    EXPECT_FALSE(DecodeSocketEvent(connect, nullptr));
}

TEST(SocketIoCodec, EmittedTextGoesAsJsonValueOrElseAsString) {
    struct Case {
        std::string nsp;
        std::string name;
        std::string jsonText;
        std::string encoded;
        bool wasJson;
    };
    // Text that parses as a whole is sent as that value, rewritten compactly: " [1, 2] " goes out
    // as [1,2]. Anything else, the empty text and cut-off JSON included, is sent as a string. The
    // last row is valid JSON, but the receiving decoder would refuse its depth, so it goes as a
    // string too; its empty expected text skips the comparison below.
    const Case cases[] = {
        {"/", "addUser", R"({"id_client":"7","username":"ana"})", R"(2["addUser",{"id_client":"7","username":"ana"}])",
         true},
        {"/", "e", " [1, 2] ", R"(2["e",[1,2]])", true},
        {"/", "e", "3", R"(2["e",3])", true},
        {"/", "e", R"("already a string")", R"(2["e","already a string"])", true},
        {"/chat", "e", "{}", R"(2/chat,["e",{}])", true},
        {"/", "e", "not json", R"(2["e","not json"])", false},
        {"/", "e", "", R"(2["e",""])", false},
        {"/", "e", "{\"a\":", R"(2["e","{\"a\":"])", false},
        {"/", "say \"hi\"", "1", R"(2["say \"hi\"",1])", true},
        {"/", "e", std::string(200, '[') + std::string(200, ']'), "", false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so a call that never writes the flag fails
        // the check.
        bool wasJson = !c.wasJson;
        std::string encoded = EncodeSocketPacket(MakeSocketEvent(c.nsp, c.name, c.jsonText, &wasJson));
        EXPECT_EQ(wasJson, c.wasJson) << c.jsonText;
        if (!c.encoded.empty()) {
            EXPECT_EQ(encoded, c.encoded);
        }
        // Whatever we send, the receiving side reads back the same event.
        auto back = DecodeSocketPacket(encoded, nullptr);
        ASSERT_TRUE(back) << encoded;
        auto event = DecodeSocketEvent(*back, nullptr);
        ASSERT_TRUE(event);
        // The argument is left out, since it may come back in another spelling than it was given.
        EXPECT_EQ(event->name, c.name);
    }
}

TEST(SocketIoCodec, InvalidUtf8InAnEmitIsReplacedNotThrown) {
    bool wasJson = true;
    std::string text = "caf\xC3";  // cut in the middle of a character
    std::string encoded;
    // A JSON writer that insists on valid UTF-8 would throw on the lone lead byte 0xC3. The frame
    // must still decode afterwards, so the broken byte may not be passed through in a way that
    // spoils the JSON.
    EXPECT_NO_THROW(encoded = EncodeSocketPacket(MakeSocketEvent("/", "e", text, &wasJson)));
    EXPECT_FALSE(wasJson);
    EXPECT_TRUE(DecodeSocketPacket(encoded, nullptr));
}

}  // namespace
}  // namespace engine::net
