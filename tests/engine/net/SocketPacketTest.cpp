/*
 * Pins down the text forms the socket client reads and writes, using literals and no network. The
 * layers nest: an engine packet wraps a Socket.IO packet, whose data is a JSON array that the
 * event and acknowledgement parsers split into arguments. Refused input shows as a result that
 * tests false, not as an exception. The last tables cover what surrounds the packets: the open
 * handshake with its heartbeat times, the text of a connect error, and the addresses a client may
 * be given.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/net/SocketLink.h"
#include "engine/net/SocketPacket.h"

namespace corvel::engine {
namespace {

using ::testing::ElementsAre;
using Type = SocketPacketType;

// Each row lists type, namespace, id, attachment count and payload, in the order of the struct. In
// "62-/x,9[]" the 6 is the type, 2- the attachments, /x the namespace up to its comma, 9 the id
// and [] the payload. An absent id differs from id 0, as "3/chat,0[]" shows.
TEST(SocketPacket, ReadsEveryPartOfAPacketAndWritesItBackTheSame) {
    const struct {
        const char* text;
        SocketPacket packet;
    } cases[] = {
        {"0", {Type::Connect, "/", {}, 0, ""}},
        {R"(0{"token":"abc"})", {Type::Connect, "/", {}, 0, R"({"token":"abc"})"}},
        {R"(0/admin,{"sid":"x"})", {Type::Connect, "/admin", {}, 0, R"({"sid":"x"})"}},
        {"1", {Type::Disconnect, "/", {}, 0, ""}},
        {"1/admin,", {Type::Disconnect, "/admin", {}, 0, ""}},
        {R"(2["login","{\"userID\":\"u1\"}"])",
         {Type::Event, "/", {}, 0, R"(["login","{\"userID\":\"u1\"}"])"}},
        {R"(212["ask",1,true])", {Type::Event, "/", 12, 0, R"(["ask",1,true])"}},
        {R"(2/chat,7["hi"])", {Type::Event, "/chat", 7, 0, R"(["hi"])"}},
        {R"(312["ok"])", {Type::Ack, "/", 12, 0, R"(["ok"])"}},
        {"3/chat,0[]", {Type::Ack, "/chat", 0, 0, "[]"}},
        {R"(4{"message":"Not authorized"})",
         {Type::ConnectError, "/", {}, 0, R"({"message":"Not authorized"})"}},
        {R"(51-["file",{"_placeholder":true,"num":0}])",
         {Type::BinaryEvent, "/", {}, 1, R"(["file",{"_placeholder":true,"num":0}])"}},
        {"62-/x,9[]", {Type::BinaryAck, "/x", 9, 2, "[]"}},
    };
    for (const auto& [text, packet] : cases) {
        const auto parsed = ParseSocketPacket(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, packet) << text;
        // Writing must give back the very same text, so the default namespace "/" and an
        // attachment count of zero for plain types have to be left out.
        EXPECT_EQ(EncodeSocketPacket(packet), text);
    }
}

// Each row breaks one rule of the format, and the rules depend on the type: "2[]" is refused for
// its missing name, while "3/chat,0[]" above is a valid acknowledgement without arguments.
TEST(SocketPacket, RefusesMalformedPartsAndPayloadsOfTheWrongShape) {
    const char* cases[] = {
        "",
        "7",                        // no such type
        "x[]",                      // no type
        "2",                        // an event needs a payload
        "2[]",                      // ... with a name
        "2[1,2]",                   // ... that is a text
        R"(2{"a":1})",              // ... in an array
        R"(2["a")",                 // unfinished JSON
        R"(2["a"]x)",               // text after the payload
        R"(1{"a":1})",              // a disconnect carries nothing
        "0[]",                      // a connect carries an object
        "3[]",                      // an acknowledgement needs its id
        "3",                        // ... and a payload
        "312",                      // ... that is an array
        "4",                        // a connect error needs a payload
        "4[1]",                     // ... that is an object or a text
        R"(5["a"])",                // a binary event needs its count
        R"(5x-["a"])",              // ... in digits
        R"(51["a"])",               // ... ended by '-'
        R"(599999999-["a"])",       // ... of sensible size
        "399999999999999999999[]",  // an id past 64 bits
        "2[\"\xff\"]",              // not UTF-8
    };
    // The parser must refuse the whole text rather than return the part it understood, so that
    // callers need no second check of the shape.
    for (const char* text : cases) EXPECT_FALSE(ParseSocketPacket(text)) << text;
}

TEST(SocketPacket, GivesEachArgumentInTheTextThePeerWrote) {
    // Arguments are kept as slices of the JSON, not as parsed values: 2.50 does not become 2.5,
    // nor 1E2 become 100. Commas and brackets inside strings must not split an argument, and the
    // blanks around arguments are dropped.
    const auto event = ParseEventPayload(R"([ "name" , 2.50, 1E2 ,"x],[y\"" ,{"k":"}","l":[1,{}]}, [] ])");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->name, "name");
    EXPECT_THAT(event->arguments,
                ElementsAre("2.50", "1E2", R"("x],[y\"")", R"({"k":"}","l":[1,{}]})", "[]"));
    // An acknowledgement has no name, so an empty array is valid here and every element counts as
    // an argument, the first included.
    EXPECT_THAT(*ParseAckPayload("[]"), ElementsAre());
    EXPECT_THAT(*ParseAckPayload(R"([ "a" ])"), ElementsAre(R"("a")"));
    EXPECT_THAT(ParseEventPayload(R"(["only"])")->arguments, ElementsAre());
}

TEST(SocketPacket, RefusesPayloadsNestedDeeperThanTheLimit) {
    // The forty inner arrays sit inside the payload's own array, 41 levels in all, which lies
    // between the two limits tried below. The text is valid JSON, so depth alone decides.
    const std::string deep = "2[\"deep\"," + std::string(40, '[') + std::string(40, ']') + "]";
    EXPECT_TRUE(ParseSocketPacket(deep, {.maxDepth = 64}));
    EXPECT_FALSE(ParseSocketPacket(deep, {.maxDepth = 16}));
}

TEST(SocketPacket, KeepsQuotesBackslashesAndEmojiOfTextArgumentsIntact) {
    const std::string text = "she said \"hi\" \\o/ \xF0\x9F\x90\x89 tab\t{\"json\":[1]}";
    // Arguments go in as JSON and come out as JSON, so the text is quoted first and the results
    // are compared with its quoted form. The whole path is covered: payload, packet, text, and
    // back.
    const auto payload = EncodeEventPayload("public_message", {JsonQuoted(text), "{\"n\":1}"});
    const auto packet = ParseSocketPacket(EncodeSocketPacket({Type::Event, "/", {}, 0, payload}));
    ASSERT_TRUE(packet);
    const auto event = ParseEventPayload(packet->data);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->name, "public_message");
    ASSERT_EQ(event->arguments.size(), 2u);
    EXPECT_EQ(event->arguments[0], JsonQuoted(text));
    EXPECT_EQ(event->arguments[1], R"({"n":1})");
}

TEST(SocketPacket, ReadsTheTransportPacketsAndTheOpenHandshake) {
    EXPECT_EQ(ParseEnginePacket("2"), (EnginePacket{EnginePacketType::Ping, ""}));
    // The first digit belongs to the transport and is taken off: 4 marks a message, and the rest,
    // 2["a"], is a Socket.IO event for the next parser.
    EXPECT_EQ(ParseEnginePacket("42[\"a\"]"), (EnginePacket{EnginePacketType::Message, "2[\"a\"]"}));
    EXPECT_FALSE(ParseEnginePacket(""));
    EXPECT_FALSE(ParseEnginePacket("9"));
    // The answer to a ping is this single digit, without a payload.
    EXPECT_EQ(EncodeEnginePacket(EnginePacketType::Pong), "3");

    const auto handshake = ParseEngineHandshake(
        R"({"sid":"abc","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":1000000})");
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->sid, "abc");
    EXPECT_EQ(handshake->pingInterval.count(), 300);
    EXPECT_EQ(handshake->pingTimeout.count(), 200);
    EXPECT_EQ(handshake->maxPayload, 1'000'000u);
    // Encoding exists for a peer that plays the server. What it writes must pass the same checks
    // as a handshake from outside.
    EXPECT_EQ(ParseEngineHandshake(EncodeEngineHandshake(*handshake))->sid, "abc");

    // Both times feed the heartbeat deadline, so they must be whole and positive, and small enough
    // that adding them to the clock does not overflow.
    const char* refused[] = {
        R"({"upgrades":[],"pingInterval":300,"pingTimeout":200})",            // no session
        R"({"sid":"a","pingTimeout":200})",                                   // no interval
        R"({"sid":"a","pingInterval":0,"pingTimeout":200})",                  // no heartbeat
        R"({"sid":"a","pingInterval":-5,"pingTimeout":200})",                 // before it was sent
        R"({"sid":"a","pingInterval":9223372036854775807,"pingTimeout":1})",  // a deadline past the clock
        R"({"sid":"a","pingInterval":1.5,"pingTimeout":200})",
        R"(["sid"])",
    };
    for (const char* json : refused) EXPECT_FALSE(ParseEngineHandshake(json)) << json;
}

TEST(SocketPacket, TakesTheTextOfAConnectError) {
    // An object gives its "message", a bare JSON text gives itself without quotes, and anything
    // else comes back as raw JSON so that the reason is not lost.
    EXPECT_EQ(ConnectErrorMessage(R"({"message":"Not authorized","data":{}})"), "Not authorized");
    EXPECT_EQ(ConnectErrorMessage(R"("Invalid namespace")"), "Invalid namespace");
    EXPECT_EQ(ConnectErrorMessage(R"({"reason":1})"), R"({"reason":1})");
}

// The rows show the defaults: port 80 or 443 by scheme, and /socket.io/ when the address has no
// path. Scheme and host ignore case, an IPv6 host loses its brackets, and a query already present
// is kept, with the protocol's own parameters joined by "&".
TEST(SocketTarget, MapsAddressesToTheHandshakeAndRefusesOthers) {
    const struct {
        const char* url;
        bool secure;
        const char* host;
        int port;
        const char* resource;
    } cases[] = {
        {"http://127.0.0.1:47811/chat/", false, "127.0.0.1", 47811, "/chat/?EIO=4&transport=websocket"},
        {"HTTPS://Chat.Example.com/chat/", true, "chat.example.com", 443, "/chat/?EIO=4&transport=websocket"},
        {"ws://localhost", false, "localhost", 80, "/socket.io/?EIO=4&transport=websocket"},
        {"wss://[::1]:9000/x?room=1", true, "::1", 9000, "/x?room=1&EIO=4&transport=websocket"},
    };
    for (const auto& [url, secure, host, port, resource] : cases) {
        const auto target = ParseSocketTarget(url);
        ASSERT_TRUE(target) << url;
        EXPECT_EQ(target->secure, secure) << url;
        EXPECT_EQ(target->host, host) << url;
        EXPECT_EQ(target->port, port) << url;
        EXPECT_EQ(target->resource, resource) << url;
    }
    // Ports must lie in 1 to 65535, so 0 and 70000 fail. Blanks and line breaks are refused
    // because the resource becomes part of an HTTP request line, where they would end it early.
    const char* refused[] = {"ftp://host/",        "127.0.0.1:80/chat/", "http://:80/",
                             "http://host:0/",     "http://host:70000/", "http://host:/",
                             "http://user@host/",  "http://ho st/",      "http://host/a b",
                             "http://host/a\r\nX", "http://[::1/",       "http://host/#frag"};
    for (const char* url : refused) EXPECT_FALSE(ParseSocketTarget(url)) << url;
}

}  // namespace
}  // namespace corvel::engine
