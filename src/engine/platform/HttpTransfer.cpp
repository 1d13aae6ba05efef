#include "engine/platform/HttpTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <cctype>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/net/SecureChannels.h"

namespace corvel::engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

constexpr int MAX_REDIRECTS = 5;
constexpr std::size_t MAX_REASON_LENGTH = 120;
constexpr std::size_t MAX_HEADER_BYTES = std::size_t{64} << 10;
constexpr std::size_t CHUNK_BYTES = std::size_t{16} << 10;
/// Connections kept open after an answer, and for how long; a server closes its side sooner or later.
constexpr std::size_t MAX_IDLE = 4;
constexpr auto IDLE_LIMIT = std::chrono::seconds(60);

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [name](const auto& header) { return SameName(header.first, name); });
}

/// An error text that no reader can take for an HTTP status: those alone start with a number.
std::string NotNumeric(std::string text) {
    if (text.empty()) return "Transfer failed";
    const auto first = static_cast<unsigned char>(text.front());
    if (std::isdigit(first) || std::isspace(first) || first == '+' || first == '-')
        return "Transfer failed: " + text;
    return text;
}

/// The reason phrase comes from the server and ends up in front of the player: printable text only.
std::string Printable(std::string_view reason) {
    std::string printable;
    for (const char ch : reason) {
        if (printable.size() == MAX_REASON_LENGTH) break;
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) printable += ch;
    }
    while (!printable.empty() && printable.back() == ' ') printable.pop_back();
    return printable;
}

/// Why a request must not go out, or empty when it may.
std::string Refusal(const HttpTransferSpec& spec) {
    if (!IsHttpUrl(spec.url)) return "Only http and https addresses can be fetched";
    const bool headersValid = std::all_of(spec.headers.begin(), spec.headers.end(), [](const auto& header) {
        return IsValidHeaderName(header.first) && IsValidHeaderValue(header.second);
    });
    // Neither the name nor the value is repeated: a value may be a credential.
    if (!headersValid || (spec.post && !IsValidHeaderValue(spec.contentType)))
        return "A request header holds a character that headers may not hold";
    return {};
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

const error_code& ParserError() {
    static const error_code any = http::error::bad_version;
    return any;
}

}  // namespace

const std::shared_ptr<TlsTrust>& HttpNetwork::Trust() {
    if (!trust) trust = SecureChannels::Load().Trust(certificateAuthorities);
    return trust;
}

std::shared_ptr<ByteChannel> HttpNetwork::TakeIdle(const std::string& place) {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(idle, [now](const Idle& kept) {
        if (now - kept.since < IDLE_LIMIT) return false;
        kept.channel->Close();
        return true;
    });
    const auto found =
        std::find_if(idle.rbegin(), idle.rend(), [&](const Idle& kept) { return kept.place == place; });
    if (found == idle.rend()) return nullptr;
    auto channel = std::move(found->channel);
    idle.erase(std::next(found).base());
    return channel;
}

void HttpNetwork::KeepIdle(std::string place, std::shared_ptr<ByteChannel> channel) {
    if (idle.size() == MAX_IDLE) {
        idle.front().channel->Close();
        idle.erase(idle.begin());
    }
    idle.push_back({std::move(place), std::move(channel), std::chrono::steady_clock::now()});
}

void HttpNetwork::CloseIdle() {
    for (const auto& kept : idle) kept.channel->Close();
    idle.clear();
}

void HttpNetwork::Poll() {
    if (io.stopped()) io.restart();
    io.poll();
}

HttpTransfer::HttpTransfer(HttpNetwork& network, HttpTransferSpec spec)
    : network(network), spec(std::move(spec)), url(this->spec.url), timer(network.io), socket(network.io) {}

HttpTransfer::~HttpTransfer() {
    DropBodyFile();
}

std::shared_ptr<HttpTransfer> HttpTransfer::Start(HttpNetwork& network, HttpTransferSpec spec) {
    std::shared_ptr<HttpTransfer> transfer(new HttpTransfer(network, std::move(spec)));
    transfer->Begin();
    return transfer;
}

void HttpTransfer::Abandon() {
    End("Request aborted");
}

void HttpTransfer::Begin() {
    if (auto refusal = Refusal(spec); !refusal.empty()) return End(std::move(refusal));
    const auto parsed = ParseHttpAddress(url);
    if (!parsed) return End("The address's host or port cannot be read");
    address = *parsed;
    firstOrigin = address.Origin();
    if (!spec.bodyFile.empty() && !OpenBodyFile()) return End("The file for the answer could not be made");
    timer.expires_after(spec.timeout);
    timer.async_wait([self = shared_from_this()](error_code cancelled) {
        if (!cancelled) self->End(fmt::format("Timed out after {} ms", self->spec.timeout.count()));
    });
    Go();
}

void HttpTransfer::Go() {
    auto choice = ChooseProxy(address);
    if (!choice.refusal.empty()) return End(std::move(choice.refusal));
    proxy = std::move(choice.proxy);
    place = address.Origin() + (proxy ? " through " + proxy->Authority() : "");
    if (auto kept = network.TakeIdle(place)) {
        reused = true;
        stream.emplace(network.io, std::move(kept));
        return Send();
    }
    reused = false;
    connector = Connector::Start(network.io, proxy ? proxy->host : address.host,
                                 proxy ? proxy->port : address.port, proxy ? "proxy" : "server",
                                 [self = shared_from_this()](std::string failure, tcp::socket connected) {
                                     if (self->ended) return;
                                     if (!failure.empty()) return self->End(std::move(failure));
                                     self->socket = std::move(connected);
                                     self->Connected();
                                 });
}

void HttpTransfer::Connected() {
    if (address.secure && proxy) return Tunnel();
    if (address.secure) return Secure();
    stream.emplace(network.io, std::make_shared<PlainChannel>(std::move(socket)));
    Send();
}

/// Asks the proxy for a tunnel to the server, through which TLS then goes from end to end.
void HttpTransfer::Tunnel() {
    auto plain = std::make_shared<PlainChannel>(std::move(socket));
    stream.emplace(network.io, plain);
    const auto target =
        (address.host.find(':') == std::string::npos ? address.host : "[" + address.host + "]") + ":" +
        std::to_string(address.port);
    auto request = std::make_shared<http::request<http::empty_body>>(http::verb::connect, target, 11);
    request->set(http::field::host, target);
    request->set(http::field::user_agent, fmt::format("Corvel/{}", build::VERSION));
    if (!proxy->authorization.empty()) request->set(http::field::proxy_authorization, proxy->authorization);
    http::async_write(
        *stream, *request, [self = shared_from_this(), request, plain](error_code failure, std::size_t) {
            if (self->ended) return;
            if (failure) return self->End("The proxy's tunnel failed: " + self->Describe(failure));
            auto answer = std::make_shared<http::response_parser<http::empty_body>>();
            answer->skip(true);  // An answer to CONNECT has no body: what follows is the tunnel.
            http::async_read_header(
                *self->stream, self->buffer, *answer, [self, answer, plain](error_code failure, std::size_t) {
                    if (self->ended) return;
                    if (failure) return self->End("The proxy's tunnel failed: " + self->Describe(failure));
                    const auto status = answer->get().result_int();
                    if (status / 100 != 2) {
                        return self->End(fmt::format(
                            "The proxy would not open a tunnel to {}: it answered {} {}",
                            self->address.Authority(), status, Printable(answer->get().reason())));
                    }
                    self->stream.reset();
                    self->buffer.clear();
                    self->socket = plain->TakeSocket();
                    self->Secure();
                });
        });
}

void HttpTransfer::Secure() {
    SecureChannels* channels = nullptr;
    std::shared_ptr<TlsTrust> trust;
    try {
        channels = &SecureChannels::Load();
        trust = network.Trust();
    } catch (const std::exception& failure) {
        return End(failure.what());
    }
    error_code ignored;
    const bool ipv6 = socket.local_endpoint(ignored).protocol() == tcp::v6();
    const int descriptor = socket.release(ignored);
    auto channel = channels->Secure(network.io, descriptor, ipv6, std::move(trust), address.host,
                                    [self = shared_from_this()](std::string failure) {
                                        if (self->ended) return;
                                        if (!failure.empty()) return self->End(std::move(failure));
                                        self->Send();
                                    });
    stream.emplace(network.io, std::move(channel));
}

std::string HttpTransfer::RequestTarget() const {
    // Through a proxy, an http request names the whole address.
    if (proxy && !address.secure) return "http://" + address.Authority() + address.target;
    return address.target;
}

void HttpTransfer::Send() {
    auto& request = outgoing.emplace(spec.post ? http::verb::post : http::verb::get, RequestTarget(), 11);
    request.set(http::field::host, address.Authority());
    request.set(http::field::user_agent, fmt::format("Corvel/{}", build::VERSION));
    request.set(http::field::accept, "*/*");
    if (proxy && !address.secure && !proxy->authorization.empty())
        request.set(http::field::proxy_authorization, proxy->authorization);
    // What the caller gave for the first server is not handed to another one that a redirect names.
    const bool firstServer = address.Origin() == firstOrigin;
    if (!address.userInfo.empty() && !(firstServer && HasHeader(spec.headers, "authorization")))
        request.set(http::field::authorization, BasicCredentials(address.userInfo));
    for (const auto& [name, value] : spec.headers) {
        if (!firstServer && (SameName(name, "authorization") || SameName(name, "cookie"))) continue;
        if (SameName(name, "host") || SameName(name, "user-agent") || SameName(name, "accept")) {
            request.set(name, value);
        } else {
            request.insert(name, value);
        }
    }
    if (spec.post) {
        if (!HasHeader(spec.headers, "content-type"))
            request.set(http::field::content_type, spec.contentType);
        request.body() = spec.body;
        request.prepare_payload();
    }
    http::async_write(*stream, request, [self = shared_from_this()](error_code failure, std::size_t) {
        if (self->ended) return;
        if (failure) return self->Failed(failure, true);
        self->ReadHead();
    });
}

void HttpTransfer::ReadHead() {
    parser.emplace();
    parser->header_limit(MAX_HEADER_BYTES);
    parser->body_limit(spec.maxBodyBytes);
    http::async_read_header(*stream, buffer, *parser,
                            [self = shared_from_this()](error_code failure, std::size_t) {
                                if (self->ended) return;
                                if (failure) return self->Failed(failure, !self->parser->got_some());
                                self->OnHead();
                            });
}

void HttpTransfer::OnHead() {
    const auto& head = parser->get();
    status = static_cast<int>(head.result_int());
    // An interim answer ("100 Continue") comes before the real one.
    if (status >= 100 && status < 200) return ReadHead();
    // An answer without a reason phrase gets the standard one for its status, where there is one.
    reason = head.reason() == "<unknown-status>" ? std::string() : Printable(head.reason());
    expected = parser->content_length().value_or(0);
    if (IsRedirect(status)) {
        if (const auto location = head.find(http::field::location); location != head.end())
            return Redirect(std::string(location->value()));
    }
    chunk.resize(CHUNK_BYTES);
    ReadBody();
}

void HttpTransfer::ReadBody() {
    if (parser->is_done()) return Finish();
    auto& into = parser->get().body();
    into.data = chunk.data();
    into.size = chunk.size();
    http::async_read_some(*stream, buffer, *parser,
                          [self = shared_from_this()](error_code failure, std::size_t) {
                              if (self->ended) return;
                              const auto got = self->chunk.size() - self->parser->get().body().size;
                              if (!self->Keep(got)) return;
                              if (failure && failure != http::error::need_buffer)
                                  return self->Failed(failure, false);
                              self->ReadBody();
                          });
}

void HttpTransfer::Redirect(const std::string& location) {
    if (++redirects > MAX_REDIRECTS) return End(fmt::format("Redirected more than {} times", MAX_REDIRECTS));
    auto next = ResolveReference(url, location);
    if (!IsHttpUrl(next)) return End("Redirected to an address that is neither http nor https");
    const auto parsed = ParseHttpAddress(next);
    if (!parsed) return End("Redirected to an address whose host or port cannot be read");
    // As browsers do: a form posted to a moved address is fetched from there; only 307 and 308 post again.
    if (status == 303 || status == 301 || status == 302) {
        spec.post = false;
        spec.body.clear();
    }
    stream->Channel().Close();
    stream.reset();
    parser.reset();
    buffer.clear();
    url = std::move(next);
    address = *parsed;
    Go();
}

void HttpTransfer::Finish() {
    ended = true;
    timer.cancel();
    if (status >= 400) error = fmt::format("{} {}", status, reason.empty() ? "HTTP error" : reason);
    if (!CloseBodyFile() && error.empty()) {
        error = "The answer could not be written to its file";
        body.clear();
    }
    if (error.empty()) {
        spec.bodyFile.clear();  // The file is the caller's now.
    } else {
        DropBodyFile();
    }
    // The connection serves the next request to the same place when the answer leaves it open.
    if (parser->keep_alive() && buffer.size() == 0) {
        network.KeepIdle(place, stream->SharedChannel());
    } else {
        stream->Channel().Close();
    }
    stream.reset();
}

void HttpTransfer::Failed(const error_code& failure, bool beforeAnswer) {
    // A kept connection that the server has closed meanwhile fails before any answer: once, the request
    // goes again on a new one.
    if (reused && beforeAnswer && !retried) {
        retried = true;
        stream->Channel().Close();
        stream.reset();
        parser.reset();
        buffer.clear();
        reused = false;
        network.CloseIdle();  // Its neighbours were likely closed with it.
        return Go();
    }
    End(Describe(failure));
}

void HttpTransfer::End(std::string failure) {
    if (ended) return;
    ended = true;
    error = NotNumeric(std::move(failure));
    body.clear();
    timer.cancel();
    if (connector) connector->Cancel();
    error_code ignored;
    socket.close(ignored);
    if (stream) stream->Channel().Close();
    DropBodyFile();
}

std::string HttpTransfer::Describe(const error_code& failure) const {
    if (failure == http::error::body_limit)
        return fmt::format("Answer longer than the limit of {} bytes", spec.maxBodyBytes);
    if (failure == http::error::partial_message) {
        if (expected <= received) return "The answer was cut short";
        return fmt::format("The answer was cut short, {} bytes before its end", expected - received);
    }
    if (failure == http::error::end_of_stream) return "The server closed the connection without an answer";
    if (failure == http::error::header_limit)
        return fmt::format("The answer's header is longer than the limit of {} bytes", MAX_HEADER_BYTES);
    if (failure == http::error::bad_version) return "The server's answer is not HTTP";
    if (&failure.category() == &ParserError().category())
        return "The server's answer cannot be read: " + failure.message();
    if (failure == ChannelFailedError()) return "The connection failed: " + stream->Channel().Failure();
    if (failure == asio::error::connection_reset) return "The server reset the connection";
    if (failure == asio::error::eof) return "The server closed the connection";
    return "The connection failed: " + failure.message();
}

/// The body's file, made anew and owner-only. Whatever stands at its place (a file left by an earlier run, a
/// link planted there, to a file elsewhere or a hard one) is removed rather than written through.
bool HttpTransfer::OpenBodyFile() {
    constexpr int FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    file = ::open(spec.bodyFile.c_str(), FLAGS, 0600);
    if (file < 0 && errno == EEXIST) {
        std::error_code error;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(spec.bodyFile, error)))
            Log::Warning("Removed the link at {} rather than write through it", spec.bodyFile.string());
        if (::unlink(spec.bodyFile.c_str()) == 0 || errno == ENOENT)
            file = ::open(spec.bodyFile.c_str(), FLAGS, 0600);
    }
    if (file < 0) spec.bodyFile.clear();  // Not ours: it must not be removed.
    return file >= 0;
}

bool HttpTransfer::Keep(std::size_t bytes) {
    if (bytes > spec.maxBodyBytes - std::min<std::uint64_t>(received, spec.maxBodyBytes)) {
        End(fmt::format("Answer longer than the limit of {} bytes", spec.maxBodyBytes));
        return false;
    }
    received += bytes;
    if (file < 0) {
        body.append(chunk.data(), bytes);
        return true;
    }
    for (std::size_t written = 0; written < bytes;) {
        const auto count = ::write(file, chunk.data() + written, bytes - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            End("The answer could not be written to its file");
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

bool HttpTransfer::CloseBodyFile() {
    if (file < 0) return true;
    const bool closed = ::close(file) == 0;
    file = -1;
    return closed;
}

void HttpTransfer::DropBodyFile() {
    CloseBodyFile();
    if (spec.bodyFile.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(spec.bodyFile, ignored);
    spec.bodyFile.clear();
}

}  // namespace corvel::engine
