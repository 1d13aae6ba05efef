/*
 * Carries bytes over a plain TCP socket and translates outcomes in two steps: StatusOf turns a
 * socket's error into a ChannelStatus, and ToErrorCode turns a status back into an error code for
 * the stream above. Each pending operation holds a shared pointer to its channel, so the channel
 * outlives its callers until the handler has run.
 */
#include "engine/net/ChannelStream.h"

#include <array>
#include <boost/asio/write.hpp>

namespace corvel::engine {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

class ChannelCategory final : public boost::system::error_category {
public:
    const char* name() const noexcept override { return "corvel.channel"; }
    std::string message(int) const override { return "the connection failed"; }
};

}  // namespace

error_code ChannelFailedError() {
    // An error_code keeps only a pointer to its category, so the category must be static. The
    // value 1 matters only in being nonzero, which makes the code test as an error.
    static const ChannelCategory category;
    return {1, category};
}

error_code ToErrorCode(ChannelStatus status) {
    switch (status) {
        case ChannelStatus::Done:
            return {};
        case ChannelStatus::Ended:
            return asio::error::eof;
        case ChannelStatus::Reset:
            return asio::error::connection_reset;
        case ChannelStatus::Aborted:
            return asio::error::operation_aborted;
        case ChannelStatus::Failed:
            break;
    }
    return ChannelFailedError();
}

void PlainChannel::ReadSome(std::span<std::byte> into, Done done) {
    socket.async_read_some(asio::buffer(into.data(), into.size()),
                           [self = shared_from_this(), done = std::move(done)](
                               error_code error, std::size_t bytes) { done(self->StatusOf(error), bytes); });
}

void PlainChannel::Write(std::string bytes, Done done) {
    // The write reads from this string after the function has returned, so the handler shares
    // ownership of it until all bytes are sent or an error ends the write.
    auto held = std::make_shared<std::string>(std::move(bytes));
    asio::async_write(socket, asio::buffer(*held),
                      [self = shared_from_this(), held, done = std::move(done)](
                          error_code error, std::size_t bytes) { done(self->StatusOf(error), bytes); });
}

void PlainChannel::Shutdown(std::function<void()> done) {
    // Says that nothing more comes, then waits for the peer's end, which the WebSocket's closing time
    // bounds, so that the peer closes first, as TCP prefers.
    error_code ignored;
    socket.shutdown(tcp::socket::shutdown_send, ignored);
    auto drain = std::make_shared<std::array<char, 512>>();
    // Each read's handler holds the next read; the next holds itself only weakly, so that a read that never
    // ends (the loop stopped first) frees it all with its handler.
    auto next = std::make_shared<std::function<void()>>();
    *next = [self = shared_from_this(), drain, weakNext = std::weak_ptr(next), done = std::move(done)] {
        // The lock succeeds because the caller still owns the function: first the local pointer
        // below, later the handler of the read that just ended.
        auto keep = weakNext.lock();
        if (!keep) return;
        self->socket.async_read_some(asio::buffer(*drain),
                                     [self, drain, keep, done](error_code error, std::size_t) {
                                         // Bytes that still arrive are discarded. Any error, the
                                         // peer's end included, stops the loop, closes the socket
                                         // and reports once.
                                         if (!error) return (*keep)();
                                         self->Close();
                                         done();
                                     });
    };
    (*next)();
}

void PlainChannel::Close() {
    // Set before the socket closes, so that operations failing because of it are reported as
    // Aborted, whatever error they carry.
    closed = true;
    error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

ChannelStatus PlainChannel::StatusOf(const error_code& error) {
    // Success is tested before closed: a read that had already finished when Close was called
    // still delivers its bytes as Done.
    if (!error) return ChannelStatus::Done;
    if (closed || error == asio::error::operation_aborted) return ChannelStatus::Aborted;
    if (error == asio::error::eof) return ChannelStatus::Ended;
    if (error == asio::error::connection_reset) return ChannelStatus::Reset;
    failure = error.message();
    return ChannelStatus::Failed;
}

}  // namespace corvel::engine
