/*
 * Sends real HTTP requests to a server on this machine, one blocking connection for each, and
 * wraps that in a game client which plays as a further player. The player keeps only the port from
 * the server's URL and passes its requests through the sender.
 */
#include "support/LoopbackHttp.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace corvel::testing {

namespace asio = boost::asio;
namespace http = boost::beast::http;

standin::HttpAnswer SendOverLoopback(std::uint16_t port, const standin::HttpRequest& request) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::address_v4::loopback(), port});
    std::string target = request.path;
    // The first pair follows a question mark and later ones an ampersand: a=1 and b=2 give
    // "?a=1&b=2". Keys and values go in as they are, without escaping.
    for (auto separator = '?'; const auto& [key, value] : request.query) {
        target += separator + key + "=" + value;
        separator = '&';
    }
    http::request<http::string_body> message(http::string_to_verb(request.method), target, 11);
    message.set(http::field::host, "127.0.0.1");
    for (const auto& [name, value] : request.headers) message.set(name, value);
    message.body() = request.body;
    // Derives the content length from the body, so it has to follow the body's assignment.
    message.prepare_payload();
    http::write(socket, message);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return {static_cast<int>(response.result_int()), std::string(response[http::field::content_type]),
            response.body()};
}

standin::testing::GameClient LoopbackPlayer(const std::string& url) {
    // Takes the digits after the last colon, so a URL ending in ":8080" gives 8080; a slash after
    // them is ignored.
    const auto port = static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)));
    return standin::testing::GameClient(
        [port](const standin::HttpRequest& request) { return SendOverLoopback(port, request); });
}

}  // namespace corvel::testing
