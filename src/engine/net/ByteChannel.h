#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace corvel::engine {

/// How a read or a write on a byte channel ended.
enum class ChannelStatus {
    Done,
    /// The peer ended the stream cleanly: no more bytes will come.
    Ended,
    /// The peer reset the connection.
    Reset,
    /// Close was called before it ended.
    Aborted,
    /// Anything else; the channel's Failure says what.
    Failed,
};

/// One connected stream of bytes, plain or secure, which the HTTP client and the WebSockets read and write
/// without knowing which. Every call completes from the poll of the network loop that the channel was made
/// on, never inside itself, and at most one read and one write are in flight at a time.
///
/// The secure channels are made by a library loaded at the first secure address, so this interface is
/// complete in itself: nothing in it may need a definition from the program.
class ByteChannel {
public:
    using Done = std::function<void(ChannelStatus status, std::size_t bytes)>;

    virtual ~ByteChannel() = default;

    /// Reads at least one byte into the buffer, which must stay valid until done is called.
    virtual void ReadSome(std::span<std::byte> into, Done done) = 0;
    /// Writes all the bytes.
    virtual void Write(std::string bytes, Done done) = 0;
    /// Ends the stream as its protocol asks (a secure channel says so to its peer first), then closes it.
    virtual void Shutdown(std::function<void()> done) = 0;
    /// Closes at once; what is in flight completes as Aborted.
    virtual void Close() = 0;
    /// Why the last read or write failed.
    virtual const std::string& Failure() const = 0;
};

}  // namespace corvel::engine
