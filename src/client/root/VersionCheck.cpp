/*
 * Reads the content server's version.json and decides whether this build appears in it. Prefetch
 * may start the fetch early; DoCheck takes over that request or makes its own, waits for it and
 * turns the outcome into the two public flags, which hold their result once its task has ended.
 * WebUtil::OpenURL stands apart and hands an address to the platform's opener.
 */
#include "client/root/VersionCheck.h"

#include <utility>

#include "client/root/AppInfo.h"
#include "client/root/Corvel2.h"
#include "client/server/ServerErrorCode.h"
#include "client/server/WebTransport.h"
#include "engine/core/Application.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Fields.h"
#include "foundation/async/AsyncUtil.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

void VersionInfo::Describe(engine::Fields& fields) {
    fields("id", id);
    fields("platform", platform);
}

void VersionList::Describe(engine::Fields& fields) {
    fields("version", version);
}

// Compares the id as plain text, so "1.2" does not match "1.2.0"; empty lists match nothing.
bool VersionCheck::Matches(const std::vector<VersionList>& lists, Platform platform,
                           const std::string& version) {
    for (const auto& list : lists)
        for (const auto& entry : list.version)
            if (entry.platform == platform && entry.id == version) return true;
    return false;
}

std::shared_ptr<WebRequest> VersionCheck::Ask() {
    const auto url = AppInfo::Join(Corvel2::Instance().appInfo().contentURL, "version.json");
    return WebTransport::Current().Get(url, std::chrono::milliseconds(TIMEOUT_MS));
}

void VersionCheck::Prefetch() {
    prefetched = Ask();
}

engine::Task<> VersionCheck::DoCheck() {
    IsValid = false;
    answered = false;
    // Taking the request out of its slot uses a prefetch once: a second check asks the server
    // afresh.
    const auto request = prefetched ? std::exchange(prefetched, nullptr) : Ask();
    co_await AsyncUtil::WhenDone(request);
    if (const auto error = request->Error(); !error.empty()) {
        const auto status = ServerErrorCode::ParseErrorCode(error);
        // With 404 the server has answered and the build stays invalid; with 503 both flags stay
        // false.
        answered = status >= 400 && status < 500;
        co_return;
    }
    try {
        const auto lists = JsonUtilFacade::ReadFromJson<std::vector<VersionList>>(request->Text());
        IsValid = Matches(lists, PlayerPlatform::Current(), BuildInfo::Version);
        // Set last, so that a list that throws while being read leaves it false.
        answered = true;
    } catch (const std::exception&) {
        IsValid = false;
    }
}

bool WebUtil::OpenURL(const std::string& url) {
    auto& app = engine::Application::Current();
    const auto* services = app.FindService<engine::PlatformServices>();
    if (!services || !services->urls) return false;
    return services->urls->OpenUrl(url);
}

}  // namespace corvel
