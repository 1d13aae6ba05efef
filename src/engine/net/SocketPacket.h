#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::engine {

/// The arguments of one socket event, each as JSON text, as the peer wrote it.
using SocketArguments = std::vector<std::string>;

/// The packet kinds of the transport layer, by the digit that starts each text frame.
enum class EnginePacketType : char {
    Open = '0',
    Close = '1',
    Ping = '2',
    Pong = '3',
    Message = '4',
    Upgrade = '5',
    Noop = '6',
};

/// One transport packet: a WebSocket text frame is exactly one of these.
struct EnginePacket {
    EnginePacketType type = EnginePacketType::Noop;
    std::string data;

    friend bool operator==(const EnginePacket&, const EnginePacket&) = default;
};

/// What the server's open packet says about the session.
struct EngineHandshake {
    std::string sid;
    std::chrono::milliseconds pingInterval{25'000};
    std::chrono::milliseconds pingTimeout{20'000};
    std::size_t maxPayload = 1'000'000;
};

/// The packet kinds of the messaging layer, carried inside transport message packets.
enum class SocketPacketType : std::uint8_t {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

/// One messaging packet. `data` is the JSON text of the payload as the peer wrote it, or empty when the
/// packet has none.
struct SocketPacket {
    SocketPacketType type = SocketPacketType::Event;
    std::string nsp = "/";
    std::optional<std::uint64_t> id;
    std::size_t attachments = 0;
    std::string data;

    friend bool operator==(const SocketPacket&, const SocketPacket&) = default;
};

/// An event packet's payload taken apart: the name and the arguments after it, each argument's text as
/// the peer wrote it, so that numbers and escapes reach the reader unchanged.
struct SocketEventPayload {
    std::string name;
    SocketArguments arguments;
};

/// Bounds on what is read from a peer before anything is allocated for it.
struct SocketPacketLimits {
    /// How deeply arrays and objects may nest in a payload.
    std::size_t maxDepth = 64;
};

std::optional<EnginePacket> ParseEnginePacket(std::string_view frame);
std::string EncodeEnginePacket(EnginePacketType type, std::string_view data = {});
/// Reads the JSON of an open packet; empty when the session id is missing or a number is out of range.
std::optional<EngineHandshake> ParseEngineHandshake(std::string_view json);
/// The JSON of an open packet, as a server writes it.
std::string EncodeEngineHandshake(const EngineHandshake& handshake);

/// Reads "<type>[<attachments>-][<namespace>,][<id>][<payload>]". Empty when any part is malformed or the
/// payload does not have the shape that the type requires (an object to connect, an array whose first
/// element is a text for an event, an array for an acknowledgement, no payload to disconnect).
std::optional<SocketPacket> ParseSocketPacket(std::string_view text, const SocketPacketLimits& limits = {});
std::string EncodeSocketPacket(const SocketPacket& packet);

/// Splits the payload of a packet that ParseSocketPacket accepted as an event.
std::optional<SocketEventPayload> ParseEventPayload(std::string_view json,
                                                    const SocketPacketLimits& limits = {});
/// Splits the payload of an acknowledgement into its arguments.
std::optional<SocketArguments> ParseAckPayload(std::string_view json, const SocketPacketLimits& limits = {});
/// The payload of an event: ["name", arguments...]. Each argument must already be JSON text.
std::string EncodeEventPayload(std::string_view name, const SocketArguments& arguments);
/// The payload of an acknowledgement: [arguments...].
std::string EncodeAckPayload(const SocketArguments& arguments);

/// The text of a connect error's payload: the "message" of an object, or the payload itself when it is
/// a JSON text.
std::string ConnectErrorMessage(std::string_view json);

/// The "sid" of a connect packet's payload; empty when there is none.
std::string ConnectSessionId(std::string_view json);

/// The text as a JSON string literal, so that it can stand as one argument.
std::string JsonQuoted(std::string_view text);
/// Whether the text is one complete JSON value.
bool IsJsonText(std::string_view text, const SocketPacketLimits& limits = {});

}  // namespace corvel::engine
