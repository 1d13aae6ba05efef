// Reads arbitrary bytes as a frame from an event server. Any input must either be refused or read into
// packets that write back to text that reads back the same, with every argument valid JSON as written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/net/SocketLink.h"
#include "engine/net/SocketPacket.h"

namespace {

using namespace corvel::engine;

// Aborts in every build, unlike assert, which NDEBUG removes. The condition is worked out before
// the call, so callers put the test for an empty optional first and let && guard what follows.
void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "socket packet invariant broken: %s\n", what);
    std::abort();
}

// Expects a packet that ParseSocketPacket accepted as an event. A payload that does not split is
// therefore a failure here, not a refusal.
void CheckEvent(const SocketPacket& packet) {
    const auto event = ParseEventPayload(packet.data);
    Require(event.has_value(), "an accepted event payload splits");
    for (const auto& argument : event->arguments) Require(IsJsonText(argument), "each argument is JSON");
    // Name and arguments are compared once they are split again, so the encoder need not repeat
    // the original payload byte for byte.
    const auto again = ParseEventPayload(EncodeEventPayload(event->name, event->arguments));
    Require(again && again->name == event->name && again->arguments == event->arguments,
            "an event payload writes back the same");
}

// A refused text is a valid outcome and ends the check. An accepted one must survive encoding and
// parsing as an equal packet, and then its payload is checked by type.
void CheckSocketPacket(std::string_view text) {
    const auto packet = ParseSocketPacket(text);
    if (!packet) return;
    const auto again = ParseSocketPacket(EncodeSocketPacket(*packet));
    Require(again && *again == *packet, "a packet writes back the same");
    if (packet->type == SocketPacketType::Event || packet->type == SocketPacketType::BinaryEvent)
        CheckEvent(*packet);
    if (packet->type == SocketPacketType::Ack || packet->type == SocketPacketType::BinaryAck) {
        const auto arguments = ParseAckPayload(packet->data);
        Require(arguments.has_value(), "an accepted acknowledgement splits");
        Require(ParseAckPayload(EncodeAckPayload(*arguments)) == arguments,
                "an acknowledgement writes back the same");
    }
    // The results of these two calls are dropped: the check is only that they return for whatever
    // payload an accepted packet carries.
    if (packet->type == SocketPacketType::ConnectError) ConnectErrorMessage(packet->data);
    if (packet->type == SocketPacketType::Connect) ConnectSessionId(packet->data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view frame(reinterpret_cast<const char*>(data), size);
    if (const auto packet = ParseEnginePacket(frame)) {
        // Stricter than the check on socket packets: the encoded packet must equal the incoming
        // frame byte for byte, not merely parse to the same value.
        Require(EncodeEnginePacket(packet->type, packet->data) == frame,
                "a transport packet writes back the same");
        if (packet->type == EnginePacketType::Message) CheckSocketPacket(packet->data);
        if (packet->type == EnginePacketType::Open) {
            if (const auto handshake = ParseEngineHandshake(packet->data)) {
                Require(handshake->pingInterval.count() > 0 && handshake->pingTimeout.count() > 0,
                        "a heartbeat has positive intervals");
            }
        }
    }
    // The same bytes are tried a second time as a server address, whether or not they made a
    // packet.
    if (const auto target = ParseSocketTarget(frame)) {
        Require(!target->host.empty() && target->port != 0, "an address names a host and a port");
        // Where char is signed, the byte 0xC3 would be -61 and fail the comparison; as unsigned
        // char it is 195 and passes. The space, 0x20, and the control characters below it fail.
        for (const char c : target->resource)
            Require(static_cast<unsigned char>(c) > 0x20, "no blanks in a request");
    }
    return 0;
}
