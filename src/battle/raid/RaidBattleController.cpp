/*
 * Runs a raid attack from button to answer. Setup deals the hand, UseAbility sends a request and
 * remembers the attack, and the answer comes back through one of two handlers: success raises the
 * damage events, failure shows a box that leads out of the raid. Leaving goes through
 * BattleNavigation, whose implementation is kept in a slot of the running application.
 */
#include "battle/raid/RaidBattleController.h"

#include "battle/requests/RaidAttackRequest.h"
#include "client/ClientViews.h"
#include "client/server/Server.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/RectTransform.h"

namespace corvel {

namespace {

/// Until the app installs its navigation, leaving can only be reported.
class LoggedNavigation final : public BattleNavigation {
public:
    void GoHome() override { engine::Log::Warning("No navigation is installed to leave the battle scene."); }
};

struct NavigationSlot {
    std::shared_ptr<BattleNavigation> navigation;
};

}  // namespace

BattleNavigation& BattleNavigation::Current() {
    // The slot belongs to the application, and the logging fallback fills it on first use, so the
    // returned reference always has an object behind it. A later Install replaces that object, so
    // callers should not keep the reference.
    auto& slot = engine::Application::Current().Service<NavigationSlot>();
    if (!slot.navigation) slot.navigation = std::make_shared<LoggedNavigation>();
    return *slot.navigation;
}

void BattleNavigation::Install(engine::Application& app, std::shared_ptr<BattleNavigation> navigation) {
    app.Service<NavigationSlot>().navigation = std::move(navigation);
}

void RaidBattleController::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("AttackArea", attackArea);
}

void RaidBattleController::Setup(std::shared_ptr<RaidContentData> raid, DateTime start,
                                 std::shared_ptr<RaidPlayer> player,
                                 std::vector<std::shared_ptr<RaidAbility>> abilities) {
    raidContentData = std::move(raid);
    raidStart = start;
    raidPlayer = std::move(player);
    raidAbilities = std::move(abilities);
    std::vector<Ability*> dealt;
    dealt.reserve(raidAbilities.size());
    // The hand gets bare pointers; raidAbilities owns the attacks and has to keep them for as long
    // as the hand is used.
    for (const auto& ability : raidAbilities) dealt.push_back(ability.get());
    // The hand size equals the number of attacks, so one deal empties the list: 4 attacks make a
    // hand of 4. The size is read before the constructor takes the vector, as std::move by itself
    // moves nothing.
    hand = std::make_shared<RaidAbilityCollection>(static_cast<int>(dealt.size()), std::move(dealt),
                                                   unusedRandom);
    hand->SetInitialState({});
}

void RaidBattleController::UseAbility(const std::shared_ptr<RaidAbility>& ability) {
    if (!ability || !raidContentData) return;
    activeRaidAbility = ability;
    auto request = std::make_shared<RequestToDoDamageAtRaid>(raidContentData->raidContentID, raidStart,
                                                             ability->ID(), ItemRewardTracking::RAID_ON_HIT);
    // Both handlers are attached before the request is handed over, so no answer can come ahead of
    // them.
    request->OnError.Add(this, &RaidBattleController::HandleOnDoDamageAtRaidError);
    request->OnDoDamageAtRaid.Add(this, &RaidBattleController::HandleOnDoDamageAtRaid);
    if (auto* server = Server::Instance()) server->SendRequest(std::move(request));
    OnRaidDamageCalled.Raise();
}

void RaidBattleController::HandleOnDoDamageAtRaid(std::int64_t damage, std::int64_t totalDamage,
                                                  const std::vector<ItemQtyRef>& tierItems,
                                                  const std::vector<ItemQtyRef>& abilityItems) {
    OnDoDamageAtRaid.Raise(damage, totalDamage, tierItems, abilityItems);
    // Cleared between the two events: listeners of OnDoDamageAtRaid still find the attack in
    // ActiveAbility, while those of OnRaidDamageComplete find none and get it as the argument.
    const auto completed = std::exchange(activeRaidAbility, nullptr);
    OnRaidDamageComplete.Raise(completed);
}

void RaidBattleController::HandleOnDoDamageAtRaidError(
    std::int16_t, const ClientRequestWithResponseHandler::Reason& reason) {
    // Closing the box leaves the raid: the attack buttons stay locked after a failed attack.
    const std::weak_ptr<Object> self = weak_from_this();
    ClientViews::Current().ShowMessageBoxAsError("Error", reason.value_or(""), "OK", [self, this] {
        // The box may outlive the controller, so the weak pointer is locked before any member is
        // touched.
        if (const auto alive = self.lock(); alive && !IsDestroyed()) LoadProvince();
    });
}

void RaidBattleController::LoadProvince() {
    BattleNavigation::Current().GoHome();
}

}  // namespace corvel
