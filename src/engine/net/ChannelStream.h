#pragma once

// The engine's own network plumbing, included only by its source files: the HTTP client and the
// WebSockets read and write their messages over a ChannelStream, plain or secure alike.

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/system/error_code.hpp>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/ByteChannel.h"

namespace corvel::engine {

/// The error that a read or a write on a failed channel gives; the channel's Failure says why.
boost::system::error_code ChannelFailedError();
boost::system::error_code ToErrorCode(ChannelStatus status);

/// A byte channel as an asynchronous stream, to read and write Beast's messages over.
class ChannelStream {
public:
    using executor_type = boost::asio::io_context::executor_type;

    ChannelStream(boost::asio::io_context& io, std::shared_ptr<ByteChannel> channel)
        : executor(io.get_executor()), channel(std::move(channel)) {}

    executor_type get_executor() const noexcept { return executor; }
    ByteChannel& Channel() const { return *channel; }
    const std::shared_ptr<ByteChannel>& SharedChannel() const { return channel; }

    template <class MutableBuffers, class Token>
    auto async_read_some(const MutableBuffers& buffers, Token&& token) {
        boost::asio::mutable_buffer first;
        for (auto it = boost::asio::buffer_sequence_begin(buffers);
             it != boost::asio::buffer_sequence_end(buffers); ++it) {
            first = boost::asio::mutable_buffer(*it);
            if (first.size() > 0) break;
        }
        return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
            [this](auto handler, boost::asio::mutable_buffer into) {
                auto done = Completion(std::move(handler));
                if (into.size() == 0)
                    return boost::asio::post(executor, [done] { done(ChannelStatus::Done, 0); });
                channel->ReadSome({static_cast<std::byte*>(into.data()), into.size()}, std::move(done));
            },
            token, first);
    }

    /// Writes up to 64 KiB of the buffers at a time, gathered into one piece: a secure channel then sends
    /// a whole message in few records rather than one for each of its parts.
    template <class ConstBuffers, class Token>
    auto async_write_some(const ConstBuffers& buffers, Token&& token) {
        constexpr std::size_t MOST = std::size_t{64} << 10;
        std::string bytes;
        bytes.resize(std::min(boost::asio::buffer_size(buffers), MOST));
        bytes.resize(boost::asio::buffer_copy(boost::asio::buffer(bytes), buffers));
        return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
            [this](auto handler, std::string bytes) {
                auto done = Completion(std::move(handler));
                if (bytes.empty())
                    return boost::asio::post(executor, [done] { done(ChannelStatus::Done, 0); });
                channel->Write(std::move(bytes), std::move(done));
            },
            token, std::move(bytes));
    }

    friend void beast_close_socket(ChannelStream& stream) { stream.channel->Close(); }

private:
    /// The channel's callback, which hands the result to the handler through the handler's own executor;
    /// the handler is held by a shared pointer since a callback must be copyable and a handler need not be.
    template <class Handler>
    ByteChannel::Done Completion(Handler handler) {
        auto work = boost::asio::prefer(boost::asio::get_associated_executor(handler, executor),
                                        boost::asio::execution::outstanding_work.tracked);
        auto held = std::make_shared<Handler>(std::move(handler));
        return [held, work](ChannelStatus status, std::size_t bytes) {
            boost::asio::dispatch(work, [held, error = ToErrorCode(status), bytes]() mutable {
                std::move (*held)(error, bytes);
            });
        };
    }

    executor_type executor;
    std::shared_ptr<ByteChannel> channel;
};

/// Ends a WebSocket's stream once its closing handshake is done, as its channel's protocol asks.
template <class Handler>
void async_teardown(boost::beast::role_type, ChannelStream& stream, Handler&& handler) {
    auto work = boost::asio::prefer(boost::asio::get_associated_executor(handler, stream.get_executor()),
                                    boost::asio::execution::outstanding_work.tracked);
    auto held = std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(handler));
    stream.Channel().Shutdown([held, work] {
        boost::asio::dispatch(work, [held]() mutable { std::move (*held)(boost::system::error_code{}); });
    });
}

/// A channel straight over a connected socket.
class PlainChannel final : public ByteChannel, public std::enable_shared_from_this<PlainChannel> {
public:
    explicit PlainChannel(boost::asio::ip::tcp::socket socket) : socket(std::move(socket)) {}

    void ReadSome(std::span<std::byte> into, Done done) override;
    void Write(std::string bytes, Done done) override;
    void Shutdown(std::function<void()> done) override;
    void Close() override;
    const std::string& Failure() const override { return failure; }

    /// Gives the socket up, to be made secure: nothing may be in flight.
    boost::asio::ip::tcp::socket TakeSocket() { return std::move(socket); }

private:
    ChannelStatus StatusOf(const boost::system::error_code& error);

    boost::asio::ip::tcp::socket socket;
    std::string failure;
    bool closed = false;
};

}  // namespace corvel::engine
