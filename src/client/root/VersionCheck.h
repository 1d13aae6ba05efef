#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/platform/PlayerPlatform.h"
#include "engine/async/Task.h"

namespace corvel::engine {
class Fields;
}

namespace corvel {

class WebRequest;

struct VersionInfo {
    std::string id;
    Platform platform = Platform::None;

    void Describe(engine::Fields& fields);
};

struct VersionList {
    std::vector<VersionInfo> version;

    void Describe(engine::Fields& fields);
};

/// Asks the content server whether this build may still play: "version.json" must list this version for
/// this platform. Any failure counts as not valid; whether the server could be asked at all is told apart,
/// since a lost connection or a server in trouble says nothing of this build.
class VersionCheck : public std::enable_shared_from_this<VersionCheck> {
public:
    /// The fetch gives up after this long, so that start-up cannot hang on it.
    static constexpr int TIMEOUT_MS = 15'000;

    /// Starts asking at once, so that the answer may be in by the time the check runs; the next check
    /// then reads this answer rather than asking again.
    void Prefetch();
    engine::Task<> DoCheck();
    bool IsValid = false;
    /// Whether the server gave its answer: a list that could be read, or a refusal of the request (4xx).
    /// Not so when there was no answer, a server error (5xx) or an answer that could not be read.
    bool answered = false;

    /// Whether some entry of the lists names this version for this platform, exactly.
    static bool Matches(const std::vector<VersionList>& lists, Platform platform, const std::string& version);

private:
    static std::shared_ptr<WebRequest> Ask();

    std::shared_ptr<WebRequest> prefetched;
};

/// Opens web addresses in the system browser: only http and https, and never through a shell.
struct WebUtil {
    static bool OpenURL(const std::string& url);
};

}  // namespace corvel
