/*
 * Turns text frames into packets and back in two layers: a transport packet is one digit and its
 * data, and a messaging packet travels as the data of a transport message. Payload JSON is checked
 * with Boost.JSON but kept as the peer's own text, which ParseEventPayload and ParseAckPayload
 * later cut into arguments. The packet, handshake and payload parsers answer malformed input with
 * an empty optional, while the encoders write what they are given without checking it. The
 * functions share no state.
 */
#include "engine/net/SocketPacket.h"

#include <boost/json.hpp>

#include <charconv>

namespace corvel::engine {

namespace json = boost::json;

namespace {

/// Longer intervals than an hour are refused: a deadline built from them must not overflow.
constexpr std::int64_t MAX_INTERVAL_MS = 3'600'000;
constexpr std::size_t MAX_ATTACHMENT_DIGITS = 6;
// Nineteen nines are still below the largest 64-bit unsigned value, about 1.8e19, so an id within
// this limit cannot overflow.
constexpr std::size_t MAX_ID_DIGITS = 19;

// The whole text must be one JSON value: text left over after it, or nesting beyond the limit,
// counts as an error just as bad syntax does.
std::optional<json::value> ParseJson(std::string_view text, const SocketPacketLimits& limits) {
    json::parse_options options;
    options.max_depth = limits.maxDepth;
    json::error_code error;
    auto value = json::parse(json::string_view(text.data(), text.size()), error, {}, options);
    if (error) return std::nullopt;
    return value;
}

// Gives a value from 1 to MAX_INTERVAL_MS. A missing key, zero, a negative number and a fraction
// such as 2.5 all come back empty.
std::optional<std::int64_t> Milliseconds(const json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (!value) return std::nullopt;
    std::int64_t number = 0;
    if (value->is_int64()) {
        number = value->as_int64();
    } else if (value->is_uint64() && value->as_uint64() <= MAX_INTERVAL_MS) {
        number = static_cast<std::int64_t>(value->as_uint64());
    } else {
        return std::nullopt;
    }
    if (number <= 0 || number > MAX_INTERVAL_MS) return std::nullopt;
    return number;
}

/// Reads a run of decimal digits at `pos`, at most `maxDigits` of them; moves `pos` past it.
std::optional<std::uint64_t> ReadNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits) {
    // On failure `pos` may already stand past the digits, so a caller has to give up the packet
    // rather than read on from there.
    const auto start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == start || pos - start > maxDigits) return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + pos, number);
    if (error != std::errc() || end != text.data() + pos) return std::nullopt;
    return number;
}

// A null pointer means that the packet has no payload text at all; a payload of JSON null is a
// value and fails every case here.
bool HasPayloadShape(SocketPacketType type, const json::value* payload) {
    switch (type) {
        case SocketPacketType::Connect:
            return !payload || payload->is_object();
        case SocketPacketType::Disconnect:
            return !payload;
        case SocketPacketType::Event:
        case SocketPacketType::BinaryEvent:
            return payload && payload->is_array() && !payload->as_array().empty() &&
                   payload->as_array().front().is_string();
        case SocketPacketType::Ack:
        case SocketPacketType::BinaryAck:
            return payload && payload->is_array();
        case SocketPacketType::ConnectError:
            return payload && (payload->is_object() || payload->is_string());
    }
    return false;
}

bool IsBinary(SocketPacketType type) {
    return type == SocketPacketType::BinaryEvent || type == SocketPacketType::BinaryAck;
}

bool IsAck(SocketPacketType type) {
    return type == SocketPacketType::Ack || type == SocketPacketType::BinaryAck;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

/// The elements of a JSON array that has already been read as valid, as the text the peer wrote them in,
/// so that numbers and escapes reach the reader unchanged.
std::vector<std::string_view> Elements(std::string_view array) {
    std::vector<std::string_view> elements;
    array = Trimmed(array);
    // The outer bracket raises the depth to 1, so only commas at depth 1 separate elements. In
    // ["a,b",[1,2],3] the comma inside the string and the one at depth 2 are passed over, which
    // leaves "a,b" with its quotes, [1,2] and 3.
    std::size_t depth = 0;
    std::size_t start = 1;
    bool inString = false;
    for (std::size_t i = 0; i < array.size(); ++i) {
        const char c = array[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            // Depth 0 is the end of the outer array, whose last element has no comma after it. The
            // text there is blank only for an empty array, which then yields no elements.
            if (--depth == 0) {
                const auto last = Trimmed(array.substr(start, i - start));
                if (!last.empty()) elements.push_back(last);
            }
        } else if (c == ',' && depth == 1) {
            elements.push_back(Trimmed(array.substr(start, i - start)));
            start = i + 1;
        }
    }
    return elements;
}

// Copies the elements into strings, since the views from Elements point into the caller's text.
// `from` is 1 to leave out an event's name and 0 to keep everything.
SocketArguments Arguments(std::string_view array, std::size_t from) {
    const auto elements = Elements(array);
    SocketArguments arguments;
    for (std::size_t i = from; i < elements.size(); ++i) arguments.emplace_back(elements[i]);
    return arguments;
}

std::string ArrayOf(std::string head, const SocketArguments& arguments) {
    std::string text = "[" + std::move(head);
    for (const auto& argument : arguments) {
        // A size of 1 means that only the bracket is written. With a head the first argument needs
        // a comma, as in ["move",5; without one it does not, as in [5.
        if (text.size() > 1) text += ',';
        text += argument;
    }
    text += ']';
    return text;
}

}  // namespace

std::optional<EnginePacket> ParseEnginePacket(std::string_view frame) {
    if (frame.empty() || frame.front() < '0' || frame.front() > '6') return std::nullopt;
    // The enumerators are the digit characters themselves, so the character is cast as it is:
    // "2abc" becomes a Ping with the data "abc".
    return EnginePacket{static_cast<EnginePacketType>(frame.front()), std::string(frame.substr(1))};
}

std::string EncodeEnginePacket(EnginePacketType type, std::string_view data) {
    std::string frame(1, static_cast<char>(type));
    frame += data;
    return frame;
}

std::optional<EngineHandshake> ParseEngineHandshake(std::string_view text) {
    const auto value = ParseJson(text, {});
    if (!value || !value->is_object()) return std::nullopt;
    const auto& object = value->as_object();
    const auto* sid = object.if_contains("sid");
    if (!sid || !sid->is_string() || sid->as_string().empty()) return std::nullopt;
    EngineHandshake handshake;
    handshake.sid = std::string(sid->as_string());
    const auto interval = Milliseconds(object, "pingInterval");
    const auto timeout = Milliseconds(object, "pingTimeout");
    // Both intervals must be present and in range; the defaults in EngineHandshake do not stand in
    // for them. Only maxPayload may be absent and keep its default.
    if (!interval || !timeout) return std::nullopt;
    handshake.pingInterval = std::chrono::milliseconds(*interval);
    handshake.pingTimeout = std::chrono::milliseconds(*timeout);
    if (const auto* maxPayload = object.if_contains("maxPayload")) {
        if (maxPayload->is_uint64()) {
            handshake.maxPayload = static_cast<std::size_t>(maxPayload->as_uint64());
        } else if (maxPayload->is_int64() && maxPayload->as_int64() >= 0) {
            handshake.maxPayload = static_cast<std::size_t>(maxPayload->as_int64());
        } else {
            return std::nullopt;
        }
    }
    return handshake;
}

std::string EncodeEngineHandshake(const EngineHandshake& handshake) {
    json::object object;
    object["sid"] = handshake.sid;
    object["upgrades"] = json::array();
    object["pingInterval"] = handshake.pingInterval.count();
    object["pingTimeout"] = handshake.pingTimeout.count();
    object["maxPayload"] = handshake.maxPayload;
    return json::serialize(object);
}

// Reads the parts from left to right with `pos` at the next unread character. 51-/chat,7["img",{}]
// gives a BinaryEvent with 1 attachment, the namespace /chat, the id 7 and the data ["img",{}].
std::optional<SocketPacket> ParseSocketPacket(std::string_view text, const SocketPacketLimits& limits) {
    if (text.empty() || text.front() < '0' || text.front() > '6') return std::nullopt;
    SocketPacket packet;
    // These enumerators are numbers, not characters as in the transport layer, hence the
    // subtraction.
    packet.type = static_cast<SocketPacketType>(text.front() - '0');
    std::size_t pos = 1;
    if (IsBinary(packet.type)) {
        const auto attachments = ReadNumber(text, pos, MAX_ATTACHMENT_DIGITS);
        if (!attachments || pos >= text.size() || text[pos] != '-') return std::nullopt;
        packet.attachments = static_cast<std::size_t>(*attachments);
        ++pos;
    }
    if (pos < text.size() && text[pos] == '/') {
        const auto comma = text.find(',', pos);
        // Without a comma the namespace runs to the end and no payload is left: 1/chat disconnects
        // from /chat.
        const auto end = comma == std::string_view::npos ? text.size() : comma;
        packet.nsp = std::string(text.substr(pos, end - pos));
        pos = comma == std::string_view::npos ? end : end + 1;
    }
    // Leading digits are taken as the id. No payload is lost by this, because a bare number is not
    // a valid payload for any type.
    if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        packet.id = ReadNumber(text, pos, MAX_ID_DIGITS);
        if (!packet.id) return std::nullopt;
    }
    // An acknowledgement must name its id: 35[1] is accepted with the id 5, and 3[1] is refused.
    if (IsAck(packet.type) && !packet.id) return std::nullopt;

    const auto payloadText = text.substr(pos);
    std::optional<json::value> payload;
    // Only a payload of no characters counts as absent; one of blanks alone goes to the parser and
    // is refused.
    if (!payloadText.empty()) {
        payload = ParseJson(payloadText, limits);
        if (!payload) return std::nullopt;
    }
    if (!HasPayloadShape(packet.type, payload ? &*payload : nullptr)) return std::nullopt;
    if (payload) packet.data = std::string(Trimmed(payloadText));
    return packet;
}

std::string EncodeSocketPacket(const SocketPacket& packet) {
    std::string text(1, static_cast<char>('0' + static_cast<int>(packet.type)));
    if (IsBinary(packet.type)) text += std::to_string(packet.attachments) + "-";
    // The comma is written even when nothing follows, so that an id or payload cannot run into the
    // namespace. The default namespace is left out, and ParseSocketPacket fills it in again.
    if (!packet.nsp.empty() && packet.nsp != "/") text += packet.nsp + ",";
    if (packet.id) text += std::to_string(*packet.id);
    text += packet.data;
    return text;
}

std::optional<SocketEventPayload> ParseEventPayload(std::string_view text, const SocketPacketLimits& limits) {
    const auto value = ParseJson(text, limits);
    if (!value || !value->is_array()) return std::nullopt;
    const auto& array = value->as_array();
    if (array.empty() || !array.front().is_string()) return std::nullopt;
    return SocketEventPayload{std::string(array.front().as_string()), Arguments(text, 1)};
}

// An empty array is a valid answer and gives an empty list, not an empty optional.
std::optional<SocketArguments> ParseAckPayload(std::string_view text, const SocketPacketLimits& limits) {
    const auto value = ParseJson(text, limits);
    if (!value || !value->is_array()) return std::nullopt;
    return Arguments(text, 0);
}

std::string EncodeEventPayload(std::string_view name, const SocketArguments& arguments) {
    return ArrayOf(JsonQuoted(name), arguments);
}

std::string EncodeAckPayload(const SocketArguments& arguments) {
    return ArrayOf({}, arguments);
}

// A JSON string is decoded and an object gives its "message" if that is a string. Everything else,
// including text that is not JSON, is returned unchanged, so the caller still has something to
// show.
std::string ConnectErrorMessage(std::string_view text) {
    const auto value = ParseJson(text, {});
    if (value && value->is_string()) return std::string(value->as_string());
    if (value && value->is_object()) {
        const auto* message = value->as_object().if_contains("message");
        if (message && message->is_string()) return std::string(message->as_string());
    }
    return std::string(text);
}

std::string ConnectSessionId(std::string_view text) {
    const auto value = ParseJson(text, {});
    if (!value || !value->is_object()) return {};
    const auto* sid = value->as_object().if_contains("sid");
    return sid && sid->is_string() ? std::string(sid->as_string()) : std::string();
}

std::string JsonQuoted(std::string_view text) {
    return json::serialize(json::string_view(text.data(), text.size()));
}

bool IsJsonText(std::string_view text, const SocketPacketLimits& limits) {
    return ParseJson(text, limits).has_value();
}

}  // namespace corvel::engine
