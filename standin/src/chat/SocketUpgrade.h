#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>

namespace corvel::standin {

/// A WebSocket upgrade request that the HTTP listener has read, with the connection it came on.
struct SocketUpgrade {
    boost::asio::ip::tcp::socket socket;
    boost::beast::http::request<boost::beast::http::string_body> request;
};

}  // namespace corvel::standin
