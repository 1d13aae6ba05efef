#include "client/ClientTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/ClientViews.h"

#include "client/requests/ItemRequests.h"
#include "client/requests/RequestConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "client/tracking/TrackingController.h"
#include "data/inventory/Inventory.h"
#include "data/items/ItemType.h"
#include "engine/core/Log.h"

namespace corvel {

namespace {

/// Asks the game server to turn the experience the player holds into levels, one request at a time and
/// one for each amount held; nothing while the client has no session. An answer that leaves the amounts as
/// they were (an error among them), or one that cannot be handled, stops the spending until the amounts
/// change or the player logs in again, and the player is told once: asking again for the same amount in the
/// same session would only be answered the same.
class ServerExperienceSpender final : public ExperienceSpender,
                                      public std::enable_shared_from_this<ServerExperienceSpender> {
public:
    void SpendGainedExperience() override {
        auto* server = Server::Instance();
        if (!server || !server->IsLoggedIn()) return;
        // The answer in flight looks again at what it leaves.
        if (!inFlight.expired()) return;
        const auto held = Held();
        if (keptBack == held && keptInSession == server->AuthToken()) return;
        Send(*server, held);
    }

private:
    struct Amounts {
        std::int64_t experience = 0;
        std::int64_t guildExperience = 0;
        bool operator==(const Amounts&) const = default;
    };

    static Amounts Held() {
        const auto& inventory = Corvel2::Instance().inventory();
        return {inventory.GetCurrency(CurrencyItemID::Exp), inventory.GetCurrency(CurrencyItemID::GuildExp)};
    }

    void Send(Server& server, Amounts held) {
        auto request = std::make_shared<ApplyGainedExperiencePointsRequest>();
        request->OnCharacterLevelUp.Add(
            [](std::int32_t levelsGained) { ClientViews::Current().ShowLevelUpWindow(levelsGained); });
        const auto answered = [self = weak_from_this(), sent = held, number = ++sentCount](bool handled) {
            if (const auto spender = self.lock()) spender->Answered(number, sent, handled);
        };
        request->OnAnyResponse.Add([answered] { answered(true); });
        request->OnAnswerNotHandled.Add([answered] { answered(false); });
        inFlight = request;
        server.SendRequest(request);
    }

    void Answered(std::uint64_t number, Amounts sent, bool handled) {
        // A handler after this one may still fail the same answer, which was heard already.
        if (number != sentCount || inFlight.expired()) return;
        inFlight.reset();
        const auto held = Held();
        if (!handled || held == sent) {
            keptBack = held;
            if (const auto* server = Server::Instance()) keptInSession = server->AuthToken();
            TellOnce(held, handled);
            return;
        }
        // An amount kept once is not asked for again while some experience is left.
        if (held == Amounts{}) keptBack.reset();
        if (held.experience > 0 || held.guildExperience > 0) SpendGainedExperience();
    }

    void TellOnce(Amounts held, bool handled) {
        engine::Log::Warning(
            "The experience gained ({}, and {} of the guild's) is left unspent until it changes: {}",
            held.experience, held.guildExperience,
            handled ? "the server's answer changed nothing" : "the server's answer could not be handled");
        if (told) return;
        told = true;
        ClientViews::Current().ShowMessageBoxAsError(
            "Error", "The experience you gained could not be turned into levels.", "OK", nullptr);
    }

    /// The request sent last, until its answer is heard; it goes unanswered with a lost connection.
    std::weak_ptr<ApplyGainedExperiencePointsRequest> inFlight;
    std::uint64_t sentCount = 0;
    /// The amounts that the server was last asked to spend and kept, which are not asked for again until
    /// the next log-in: the session in which it kept them.
    std::optional<Amounts> keptBack;
    std::string keptInSession;
    bool told = false;
};

void MakeClientParts(Corvel2& root) {
    root.inventory().SetExperienceSpender(std::make_shared<ServerExperienceSpender>());
}

}  // namespace

void RegisterClientTypes(engine::Application&) {
    Corvel2::AddPartMaker(&MakeClientParts);
    ServerResponseHandler::RegisterStartRequest(std::string(RequestConstants::GET_TRACKING_INFO),
                                                [] { return std::make_shared<GetTrackingInfoRequest>(); });
}

}  // namespace corvel
