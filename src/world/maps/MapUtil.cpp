/*
 * Opens the world, province, territory and town scenes, fetching first what the server has to
 * supply. Province and territory loads share one pattern: a OneShotFetch subscribes to the
 * command's success and error events, the request goes out, and the answer lifts the loading
 * screen. The success events carry no data, so the scene-opening callbacks read the result from
 * the content caches. The world load uses a request object with its own listeners instead, and a
 * town opens straight from the book.
 */
#include "world/maps/MapUtil.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "client/ClientViews.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "client/server/ServerResponseHandler.h"
#include "data/caches/ContentCaches.h"
#include "data/codex/Codex.h"
#include "world/WorldViews.h"
#include "world/requests/MapRequests.h"

namespace corvel {

namespace {

/// A handler pair on the command table that lives until the first answer of its command, or until the
/// connection is lost, when the answer will never come.
class OneShotFetch final : public std::enable_shared_from_this<OneShotFetch> {
public:
    using Reason = ServerResponseHandler::Reason;

    // Call this before sending the command, so that the handlers are in place when the answer
    // comes. Exactly one of the two callbacks runs, or neither if the connection is lost first.
    // The events are kept as raw pointers and must outlive the fetch.
    static void Start(engine::Event<>& success, ServerResponseHandler::ErrorEvent& failure,
                      std::function<void()> onSuccess,
                      std::function<void(std::int16_t, const Reason&)> onFailure) {
        auto fetch = std::make_shared<OneShotFetch>();
        fetch->success = &success;
        fetch->failure = &failure;
        fetch->onSuccess = std::move(onSuccess);
        fetch->onFailure = std::move(onFailure);
        // The subscriptions hold the fetch alive until it removes them.
        fetch->successID = success.Add([fetch] {
            // Unsubscribing comes before the callback, so a callback that starts another fetch on
            // the same events does not find this one still listening.
            fetch->End();
            if (fetch->onSuccess) fetch->onSuccess();
        });
        fetch->failureID = failure.Add([fetch](std::int16_t code, const Reason& reason) {
            fetch->End();
            if (fetch->onFailure) fetch->onFailure(code, reason);
        });
        if (auto* server = Server::Instance())
            fetch->lostID =
                server->OnConnectionLostEvent.Add([fetch](const ServerErrorCode&) { fetch->End(); });
    }

private:
    // Drops all three subscriptions whichever of them fired, so a later answer to the same command
    // cannot run these callbacks again.
    void End() {
        success->Remove(successID);
        failure->Remove(failureID);
        if (auto* server = Server::Instance()) server->OnConnectionLostEvent.Remove(lostID);
    }

    engine::Event<>* success = nullptr;
    ServerResponseHandler::ErrorEvent* failure = nullptr;
    std::function<void()> onSuccess;
    std::function<void(std::int16_t, const Reason&)> onFailure;
    int successID = 0;
    int failureID = 0;
    int lostID = 0;
};

// Takes the id from the content cache, not from the caller, and does nothing while that cache is
// empty.
void LoadCachedProvinceScene() {
    if (const auto& content = ContentCaches::Instance().ProvinceCache.GetCachedData())
        WorldViews::Current().LoadProvinceScene(content->provinceID);
}

}  // namespace

void WorldUtil::OpenWorld() {
    LoadWorld([] { WorldViews::Current().LoadWorldScene(); });
}

void WorldUtil::LoadWorld(std::function<void()> callback) {
    // A non-empty highest province is the sign that the unlocked ids have arrived. The callback
    // then runs before LoadWorld returns, so callers must not count on it being deferred.
    if (!Corvel2::Instance().highestUnlockedProvince().empty()) {
        if (callback) callback();
        return;
    }
    auto request = std::make_shared<GetUnlockedTerritoriesRequest>();
    request->OnGetUnlocked.Add([callback] {
        if (callback) callback();
    });
    // On failure the player gets the error box and the callback is not run.
    request->OnError.Add([](std::int16_t, const ClientRequestWithResponseHandler::Reason&) {
        ClientViews::Current().ShowMessageBoxAsError("Error", "There was an error entering the world!", "OK",
                                                     nullptr);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void ProvinceUtil::OpenProvince(const std::string& provinceID) {
    LoadProvince(provinceID, &LoadCachedProvinceScene);
}

void ProvinceUtil::LoadProvince(const std::string& provinceID, std::function<void()> callback) {
    if (provinceID.empty()) throw std::invalid_argument("Must pass a province ID");
    // The cache holds one province. With "p1" cached, loading "p1" runs the callback at once,
    // while loading "p2" goes to the server.
    const auto& cached = StateCaches::Instance().ProvinceCache.GetCachedData();
    if (cached && cached->provinceID == provinceID) {
        if (callback) callback();
        return;
    }
    // Without a response table there is nothing to listen on, so no request is sent and the
    // callback does not run.
    auto* response = Server::Response();
    if (!response) return;
    OneShotFetch::Start(
        response->OnGetProvince, response->OnGetProvinceError,
        [callback] {
            ClientViews::Current().LiftLoadingScreen();
            if (callback) callback();
        },
        [](std::int16_t, const OneShotFetch::Reason&) {
            ClientViews::Current().LiftLoadingScreen();
            ClientViews::Current().ShowMessageBoxAsError("Error", "There was an error entering the province!",
                                                         "OK", nullptr);
        });
    Server::Request()->GetCurrentProvinceState(provinceID);
    ClientViews::Current().ShowLoadingScreen();
}

void ProvinceUtil::OpenProvinceFromRaidID(const std::string& raidID) {
    // Book order decides when several provinces hold the raid, as the search stops at the first
    // match. Null entries are skipped.
    for (const auto& province : Codex::ProvinceBook().Contents()) {
        if (province && province->FindNode(raidID)) {
            LoadProvince(province->provinceID, &LoadCachedProvinceScene);
            return;
        }
    }
}

bool ProvinceUtil::IsProvinceUnlocked(const std::string& provinceID) {
    return std::ranges::find(Corvel2::Instance().UnlockedProvinces, provinceID) !=
           Corvel2::Instance().UnlockedProvinces.end();
}

void TerritoryUtil::OpenTerritory(const std::string& territoryID) {
    if (territoryID.empty()) throw std::invalid_argument("Must pass a territory ID");
    auto* response = Server::Response();
    if (!response) return;
    OneShotFetch::Start(
        response->OnGetTerritory, response->OnGetTerritoryError,
        [] {
            // With no cached content no scene loads, but the loading screen is still lifted.
            if (const auto& content = ContentCaches::Instance().TerritoryCache.GetCachedData())
                WorldViews::Current().LoadTerritoryScene(content->territoryID);
            ClientViews::Current().LiftLoadingScreen();
        },
        [](std::int16_t, const OneShotFetch::Reason&) {
            ClientViews::Current().LiftLoadingScreen();
            ClientViews::Current().ShowMessageBoxAsError(
                "Error", "There was an error entering the territory!", "OK", nullptr);
        });
    Server::Request()->GetCurrentTerritoryState(territoryID);
    ClientViews::Current().ShowLoadingScreen();
}

void TownUtil::OpenTown(const std::string& townID) {
    const auto town = Codex::TownBook().Lookup(townID);
    if (!town) return;
    // Stored before the scene load, which is given only the town's id.
    ContentCaches::Instance().TownCache.StoreData(town);
    WorldViews::Current().LoadTownScene(town->townID);
}

void HomeUtil::GoHome() {
    // Falls back in steps: a territory that is not found, or one without a town, leads to
    // DEFAULT_TOWN. OpenTown still looks that id up in the book.
    const auto territory = Codex::TerritoryBook().Lookup(Corvel2::Instance().highestUnlockedTerritory());
    const auto* town = territory ? territory->FindTown() : nullptr;
    TownUtil::OpenTown(town ? town->linkID : std::string(TownUtil::DEFAULT_TOWN));
}

}  // namespace corvel
