#include "engine/platform/HttpRequest.h"

#include <algorithm>

namespace corvel::engine {

float HttpRequest::Progress() const {
    if (done) return 1;
    if (expected == 0) return 0;
    return std::min(1.0f, static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)));
}

void HttpRequest::Dispose() {
    if (disposed) return;
    disposed = true;
    if (done) return;
    done = true;
    error = "Request aborted";
}

}  // namespace corvel::engine
