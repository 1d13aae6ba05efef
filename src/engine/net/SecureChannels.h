#pragma once

#include <functional>
#include <memory>
#include <string>

namespace boost::asio {
class io_context;
}

namespace corvel::engine {

class ByteChannel;

/// The certificates that one client trusts: the system's, and those it was given.
class TlsTrust {
public:
    virtual ~TlsTrust() = default;
};

/// Channels secured by TLS. They come from a library of the program's own, beside it, which links the TLS
/// library and is loaded only at the first secure address: a game that speaks only to the loopback address
/// maps no TLS library and starts none.
///
/// This interface is the whole of what the two share, complete in itself.
class SecureChannels {
public:
    /// Called from the poll, with an empty text once the channel is secure or with why it is not.
    using Ready = std::function<void(std::string failure)>;

    /// The library, loaded at the first call; throws std::runtime_error when it cannot be.
    static SecureChannels& Load();

    virtual ~SecureChannels() = default;

    /// The system's certificates and the PEM certificates given; throws std::runtime_error when the system's
    /// store or the given certificates cannot be read.
    virtual std::shared_ptr<TlsTrust> Trust(const std::string& authorities) = 0;

    /// Takes over the descriptor of a connected socket and shakes hands as a client over it. The server's
    /// certificate must chain to the trust and be valid for the host, a name (also sent to the server, so
    /// that it knows which site is meant) or an address.
    virtual std::shared_ptr<ByteChannel> Secure(boost::asio::io_context& io, int socket, bool ipv6,
                                                std::shared_ptr<TlsTrust> trust, const std::string& host,
                                                Ready ready) = 0;
};

/// The library's file name and the function that it offers, which returns its SecureChannels.
inline constexpr const char* SECURE_CHANNELS_LIBRARY = "libcorvel-tls.so";
inline constexpr const char* SECURE_CHANNELS_ENTRY = "CorvelSecureChannels";

}  // namespace corvel::engine
