#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/raid/RaidAbility.h"
#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/items/ItemQtyRef.h"
#include "data/world/RaidRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "foundation/util/DateTime.h"

namespace corvel {

namespace engine {
class Application;
class RectTransform;
}  // namespace engine

/// Where the battle engine sends the player when a battle scene must be left; the app implements it
/// with the map's navigation.
class BattleNavigation {
public:
    virtual ~BattleNavigation() = default;
    /// Leaves for the home town.
    virtual void GoHome() = 0;

    static BattleNavigation& Current();
    static void Install(engine::Application& app, std::shared_ptr<BattleNavigation> navigation);
};

/// The raid scene's rules: it deals the raid's attacks into one hand, sends each attack to the game
/// server and announces what it did. The server computes the damage; nothing is fought here.
class RaidBattleController final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    using DamageEvent = engine::Event<std::int64_t, std::int64_t, const std::vector<ItemQtyRef>&,
                                      const std::vector<ItemQtyRef>&>;

    /// Called once by the raid scene with one attack per ability of the raid, sharing one source.
    void Setup(std::shared_ptr<RaidContentData> raid, DateTime raidStart, std::shared_ptr<RaidPlayer> player,
               std::vector<std::shared_ptr<RaidAbility>> abilities);
    /// Sends an attack; the ability buttons keep a second one from leaving before its answer.
    void UseAbility(const std::shared_ptr<RaidAbility>& ability);
    void HandleOnDoDamageAtRaid(std::int64_t damage, std::int64_t totalDamage,
                                const std::vector<ItemQtyRef>& tierItems,
                                const std::vector<ItemQtyRef>& abilityItems);
    void HandleOnDoDamageAtRaidError(std::int16_t code,
                                     const ClientRequestWithResponseHandler::Reason& reason);
    /// Leaves the raid for the home town.
    void LoadProvince();

    /// The damage of an attack, the player's total, the items of the tiers reached and of the ability.
    DamageEvent OnDoDamageAtRaid;
    engine::Event<> OnRaidDamageCalled;
    engine::Event<const std::shared_ptr<RaidAbility>&> OnRaidDamageComplete;

    const std::shared_ptr<RaidContentData>& RaidContent() const { return raidContentData; }
    const std::shared_ptr<RaidPlayer>& Player() const { return raidPlayer; }
    DateTime RaidStart() const { return raidStart; }
    /// The hand that the ability buttons show; none before Setup.
    const std::shared_ptr<RaidAbilityCollection>& Hand() const { return hand; }
    /// The attack that awaits its answer, if any.
    const std::shared_ptr<RaidAbility>& ActiveAbility() const { return activeRaidAbility; }
    /// The part of the screen on which a released attack button strikes; set in the raid scene.
    engine::RectTransform* AttackArea() const { return attackArea.Get(); }

private:
    engine::Ref<engine::RectTransform> attackArea;
    std::shared_ptr<RaidContentData> raidContentData;
    DateTime raidStart;
    std::shared_ptr<RaidPlayer> raidPlayer;
    std::vector<std::shared_ptr<RaidAbility>> raidAbilities;
    std::shared_ptr<RaidAbility> activeRaidAbility;
    // The hand deals once and never shuffles, so its generator is never drawn from.
    engine::Random unusedRandom{0};
    std::shared_ptr<RaidAbilityCollection> hand;
};

}  // namespace corvel
