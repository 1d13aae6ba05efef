/*
 * Repeats one POST until it is answered or its attempts run out. The owner calls Step once a frame
 * and, when that returns false, reads the outcome through Completed, error and text. The url, body
 * and headers are kept because a retry sends them again.
 */
#include "client/server/RetryingWebRequest.h"

namespace corvel {

RetryingWebRequest::RetryingWebRequest(std::string url, std::vector<std::uint8_t> postData,
                                       WebTransport::Headers headers, float timeout, int maxRetries)
    : url(std::move(url)),
      postData(std::move(postData)),
      headers(std::move(headers)),
      timeout(timeout),
      requestDuration(timeout),
      maxRetries(maxRetries) {
    StartAttempt();
}

RetryingWebRequest::~RetryingWebRequest() {
    if (request && !request->IsDone()) request->Dispose();
}

void RetryingWebRequest::StartAttempt() {
    request = WebTransport::Current().Post(url, postData, headers);
    requestDuration = timeout;
}

bool RetryingWebRequest::Step(float deltaTime) {
    // An answer that has arrived counts even in the frame that uses up the attempt's time.
    if (request->IsDone()) {
        const auto failure = request->Error();
        // Other errors fall through to the countdown, so a failed connection is not retried in a
        // tight loop.
        if (failure.empty() || ServerErrorCode::IsCompletionError(failure)) return false;
    }
    requestDuration -= deltaTime;
    if (requestDuration > 0) return true;
    ++retry;
    // With a timeout of 5 and maxRetries 3, the first two expiries start a new attempt and the
    // third ends the request, after about 15 seconds.
    if (retry >= maxRetries) {
        timedOut = true;
        return false;
    }
    request->Dispose();
    StartAttempt();
    return true;
}

bool RetryingWebRequest::Completed() const {
    return !timedOut && request->IsDone() && request->Error().empty();
}

std::string RetryingWebRequest::error() const {
    if (Completed()) return {};
    // A last attempt that failed by itself keeps its own error, even though timedOut is set.
    if (request->IsDone() && !request->Error().empty()) return request->Error();
    return std::string(TIMED_OUT);
}

std::optional<std::string> RetryingWebRequest::text() const {
    if (!Completed()) return std::nullopt;
    return std::string(request->Text());
}

ServerErrorCode RetryingWebRequest::serverErrorCode(std::string_view playerID) const {
    return ServerErrorCode(error(), playerID);
}

}  // namespace corvel
