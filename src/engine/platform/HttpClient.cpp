#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "BuildInfo.h"
#include "engine/platform/HttpRequest.h"

namespace corvel::engine {

struct HttpClient::Multi {
    Multi() : handle(curl_multi_init()) {
        if (!handle) throw std::runtime_error("The HTTP client could not start");
    }
    ~Multi() { curl_multi_cleanup(handle); }
    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;

    CURLM* handle;
};

/// The client's side of one request: the curl handle, what goes out and what has come in so far.
struct HttpTransfer {
    HttpTransfer() = default;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
        DropBodyFile();
    }

    /// Closes the body's file; false when what was written could not all be kept.
    bool CloseBodyFile() {
        if (!file) return true;
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        return closed;
    }
    /// Closes and removes the body's file: the transfer failed or was abandoned.
    void DropBodyFile() {
        CloseBodyFile();
        if (bodyFile.empty()) return;
        std::error_code ignored;
        std::filesystem::remove(bodyFile, ignored);
        bodyFile.clear();
    }

    std::weak_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string upload;
    std::string body;
    /// Where the body goes instead of into memory, when the caller asked for a file.
    std::filesystem::path bodyFile;
    std::FILE* file = nullptr;
    std::uint64_t bodyBytes = 0;
    bool fileFailed = false;
    /// The reason phrase of the last status line, for the error text.
    std::string reason;
    std::size_t maxBodyBytes = 0;
    std::chrono::milliseconds timeout{0};
    /// Why the request was refused before it went out; it is reported by the next Poll.
    std::string refusal;
    CURLcode result = CURLE_OK;
    bool ended = false;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

constexpr long MAX_REDIRECTS = 5;
constexpr std::size_t MAX_REASON_LENGTH = 120;

std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const auto bytes = size * count;
    if (bytes > transfer.maxBodyBytes - transfer.bodyBytes) {
        transfer.tooLarge = true;
        return 0;  // Anything but the count given ends the transfer.
    }
    if (transfer.file) {
        if (std::fwrite(data, 1, bytes, transfer.file) != bytes) {
            transfer.fileFailed = true;
            return 0;
        }
    } else {
        transfer.body.append(data, bytes);
    }
    transfer.bodyBytes += bytes;
    return bytes;
}

/// Keeps the reason phrase of each status line ("HTTP/1.1 404 Not Found"); redirects and interim
/// answers bring several, and the last one counts.
std::size_t ReceiveHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const auto bytes = size * count;
    std::string_view line(data, bytes);
    if (!line.starts_with("HTTP/")) return bytes;
    transfer.reason.clear();
    const auto afterVersion = line.find(' ');
    const auto afterStatus =
        afterVersion == std::string_view::npos ? afterVersion : line.find(' ', afterVersion + 1);
    if (afterStatus == std::string_view::npos) return bytes;
    for (const char ch : line.substr(afterStatus + 1)) {
        if (transfer.reason.size() == MAX_REASON_LENGTH) break;
        // The phrase comes from the server and ends up in front of the player: printable text only.
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) transfer.reason += ch;
    }
    while (!transfer.reason.empty() && transfer.reason.back() == ' ') transfer.reason.pop_back();
    return bytes;
}

/// An error text that no reader can take for an HTTP status: those alone start with a number.
std::string NotNumeric(std::string text) {
    if (text.empty()) return "Transfer failed";
    const auto first = static_cast<unsigned char>(text.front());
    if (std::isdigit(first) || std::isspace(first) || first == '+' || first == '-')
        return "Transfer failed: " + text;
    return text;
}

std::string TransportError(const HttpTransfer& transfer) {
    if (transfer.result == CURLE_OPERATION_TIMEDOUT)
        return fmt::format("Timed out after {} ms", transfer.timeout.count());
    if (transfer.tooLarge || transfer.result == CURLE_FILESIZE_EXCEEDED)
        return fmt::format("Answer longer than the limit of {} bytes", transfer.maxBodyBytes);
    if (transfer.fileFailed) return "The answer could not be written to its file";
    std::string detail = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(transfer.result);
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
    return NotNumeric(std::move(detail));
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [name](const auto& header) {
        return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    });
}

void Append(curl_slist*& list, const std::string& line) {
    auto* grown = curl_slist_append(list, line.c_str());
    if (!grown) throw std::bad_alloc();
    list = grown;
}

/// Why a request must not go out, or empty when it may.
std::string Refusal(const std::string& url, const HttpHeaders& headers, const std::string* contentType) {
    if (!IsHttpUrl(url)) return "Only http and https addresses can be fetched";
    const bool headersValid = std::all_of(headers.begin(), headers.end(), [](const auto& header) {
        return IsValidHeaderName(header.first) && IsValidHeaderValue(header.second);
    });
    // Neither the name nor the value is repeated: a value may be a credential.
    if (!headersValid || (contentType && !IsValidHeaderValue(*contentType)))
        return "A request header holds a character that headers may not hold";
    return {};
}

void SetHeaders(HttpTransfer& transfer, const HttpHeaders& headers, const std::string* contentType) {
    for (const auto& [name, value] : headers) Append(transfer.headers, name + ": " + value);
    if (contentType) {
        if (!HasHeader(headers, "content-type")) Append(transfer.headers, "Content-Type: " + *contentType);
        Append(transfer.headers, "Expect:");  // No wait for "100 Continue" before a large body.
    }
}

void SetOptions(HttpTransfer& transfer, const std::string& url, bool post) {
    auto* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &ReceiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReceiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, fmt::format("Corvel/{}", build::VERSION).c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // A redirect to another host, port or scheme must not carry the session's Authorization header.
    curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.upload.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.upload.size()));
    }
}

/// The body's file, created afresh and owner-only; a failure to make it refuses the request.
void OpenBodyFile(HttpTransfer& transfer, const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::FILE* file = descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb");
    if (!file) {
        if (descriptor >= 0) ::close(descriptor);
        transfer.refusal = "The file for the answer could not be made";
        return;
    }
    transfer.file = file;
    transfer.bodyFile = path;
}

}  // namespace

HttpClient::HttpClient(Settings settings) : settings(settings) {
    curl_global_init(CURL_GLOBAL_DEFAULT);  // Counted: each client's destructor gives its share back.
    multi = std::make_unique<Multi>();
}

HttpClient::~HttpClient() {
    AbandonAll();
    multi.reset();
    curl_global_cleanup();
}

std::size_t HttpClient::ActiveCount() const {
    return transfers.size();
}

std::size_t HttpClient::InFlightCount() const {
    return static_cast<std::size_t>(std::ranges::count_if(transfers, [](const auto& transfer) {
        const auto request = transfer->request.lock();
        return request && !request->IsDisposed() && !transfer->ended && transfer->refusal.empty();
    }));
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpOptions options) {
    return Start(std::move(url), options, std::nullopt);
}

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, std::vector<std::uint8_t> body,
                                              std::string contentType, HttpOptions options) {
    return Start(std::move(url), options,
                 Upload{std::string(body.begin(), body.end()), std::move(contentType)});
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(std::string url, const FormFields& fields,
                                                  HttpOptions options) {
    return Start(std::move(url), options, Upload{FormEncode(fields), "application/x-www-form-urlencoded"});
}

std::shared_ptr<HttpRequest> HttpClient::Start(std::string url, const HttpOptions& options,
                                               std::optional<Upload> upload) {
    auto request = std::make_shared<HttpRequest>(url);
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->request = request;
    transfer->maxBodyBytes = settings.maxBodyBytes;
    transfer->timeout = std::max(options.timeout.value_or(settings.timeout), std::chrono::milliseconds(1));
    transfer->refusal = Refusal(url, options.headers, upload ? &upload->contentType : nullptr);
    if (transfer->refusal.empty() && !options.bodyFile.empty()) OpenBodyFile(*transfer, options.bodyFile);
    if (transfer->refusal.empty()) {
        if (upload) transfer->upload = std::move(upload->body);
        if (!(transfer->easy = curl_easy_init())) {
            transfer->refusal = "The HTTP client could not start a transfer";
        } else {
            SetHeaders(*transfer, options.headers, upload ? &upload->contentType : nullptr);
            SetOptions(*transfer, url, upload.has_value());
            if (curl_multi_add_handle(multi->handle, transfer->easy) != CURLM_OK)
                transfer->refusal = "The HTTP client could not start a transfer";
        }
    }
    const bool started = transfer->refusal.empty();
    transfers.push_back(std::move(transfer));
    // Sent at once rather than at the next frame's poll, so that the server works while this frame is
    // drawn; what ends meanwhile is still delivered by the next poll. The first step opens the connection,
    // which on a near server is open by the second, without waiting for it.
    if (started) {
        int running = 0;
        curl_multi_perform(multi->handle, &running);
        curl_multi_poll(multi->handle, nullptr, 0, 0, nullptr);
        curl_multi_perform(multi->handle, &running);
    }
    return request;
}

void HttpClient::Poll() {
    if (transfers.empty()) return;  // Every transfer is in the list from its start: none is running.
    RemoveAbandoned();
    int running = 0;
    curl_multi_perform(multi->handle, &running);
    CompleteEnded();
    for (const auto& transfer : transfers) {
        const auto request = transfer->request.lock();
        if (!request) continue;
        request->received = transfer->bodyBytes;
        curl_off_t length = -1;
        if (transfer->easy) curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        request->expected = length > 0 ? static_cast<std::uint64_t>(length) : 0;
    }
}

bool HttpClient::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    if (transfers.empty()) return false;
    const auto inFlight = std::count_if(transfers.begin(), transfers.end(), [](const auto& transfer) {
        return !transfer->ended && transfer->refusal.empty();
    });
    if (inFlight == 0) {
        // Only refusals, which the next Poll reports: the frame keeps its pace.
        std::this_thread::sleep_until(deadline);
        return true;
    }
    int running = 0;
    curl_multi_perform(multi->handle, &running);
    // An answer that is in starts the next frame at once, which completes it in its Poll: a chain of
    // requests, each sent on the answer before, then costs the server's time rather than a frame a link.
    while (running >= inFlight) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        curl_multi_poll(multi->handle, nullptr, 0, static_cast<int>(left.count()), nullptr);
        curl_multi_perform(multi->handle, &running);
    }
    return true;
}

void HttpClient::Shutdown() {
    AbandonAll();
}

void HttpClient::RemoveAbandoned() {
    std::erase_if(transfers, [this](const std::unique_ptr<HttpTransfer>& transfer) {
        const auto request = transfer->request.lock();
        if (request && !request->IsDisposed()) return false;
        if (transfer->easy) curl_multi_remove_handle(multi->handle, transfer->easy);
        return true;
    });
}

void HttpClient::CompleteEnded() {
    int waiting = 0;
    while (CURLMsg* message = curl_multi_info_read(multi->handle, &waiting)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        transfer->ended = true;
        transfer->result = message->data.result;
    }
    std::erase_if(transfers, [this](const std::unique_ptr<HttpTransfer>& transfer) {
        if (!transfer->ended && transfer->refusal.empty()) return false;
        if (auto request = transfer->request.lock()) Complete(*transfer, *request);
        if (transfer->easy) curl_multi_remove_handle(multi->handle, transfer->easy);
        return true;
    });
}

void HttpClient::Complete(HttpTransfer& transfer, HttpRequest& request) {
    request.done = true;
    if (!transfer.refusal.empty()) {
        request.error = transfer.refusal;
        return;
    }
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    request.status = static_cast<int>(status);
    request.received = transfer.bodyBytes;
    if (transfer.result == CURLE_OK && !transfer.CloseBodyFile()) transfer.fileFailed = true;
    if (transfer.result != CURLE_OK || transfer.fileFailed) {
        request.error = TransportError(transfer);
        transfer.DropBodyFile();
        return;
    }
    request.body = std::move(transfer.body);
    if (status >= 400) {
        request.error =
            fmt::format("{} {}", status, transfer.reason.empty() ? "HTTP error" : transfer.reason);
        transfer.DropBodyFile();
    }
    // The file is the caller's now.
    transfer.bodyFile.clear();
}

void HttpClient::AbandonAll() {
    for (const auto& transfer : transfers) {
        if (transfer->easy) curl_multi_remove_handle(multi->handle, transfer->easy);
        if (auto request = transfer->request.lock(); request && !request->IsDone()) {
            request->done = true;
            request->error = "Request aborted";
        }
    }
    transfers.clear();
}

}  // namespace corvel::engine
