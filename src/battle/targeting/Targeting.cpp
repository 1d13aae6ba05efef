/*
 * Chooses which fighters an ability reaches, by board shape, by team, at random or the user alone.
 * MakeTargeting picks the class from the record's type, and GetTargets then returns a coroutine
 * that the caller advances with Next. Nothing in a coroutine runs before the first Next, so the
 * battle and the source are held as plain pointers and must outlive the sequence. The team and
 * random variants share TeamTargeting::GetValidTargets, which applies the rules on death and
 * taunt.
 */
#include "battle/targeting/Targeting.h"

#include <algorithm>
#include <stdexcept>

#include "battle/core/Battle.h"
#include "battle/core/Shuffle.h"
#include "battle/core/StableSort.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/fighters/FighterAI.h"

namespace corvel {

namespace {

// A null source yields false and so counts as being on the enemies' side.
bool IsAlly(const IAbilitySource* source) {
    return dynamic_cast<const AllyFighter*>(source) != nullptr;
}

std::vector<EnemyFighter*> LivingEnemies(Battle& battle) {
    std::vector<EnemyFighter*> living;
    for (const auto& enemy : *battle.CurrentEnemies()) {
        if (enemy && enemy->IsAlive()) living.push_back(enemy.get());
    }
    return living;
}

// The shape is taken by value as a shared_ptr, so the suspended coroutine keeps it alive between
// targets.
FighterSequence ShapeTargets(Battle* battle, std::shared_ptr<Shape> shape, Index2 position) {
    const auto enemies = battle->CurrentEnemies();
    for (const auto& enemy : *enemies) {
        // Life is tested when the loop reaches the enemy, so one killed by the effects on an
        // earlier target is skipped. Taunt plays no part here; it only limits where the shape may
        // be aimed, in IsValidUse.
        if (enemy && enemy->Collides(*shape, position) && enemy->IsAlive()) co_yield enemy.get();
    }
}

FighterSequence TeamTargets(Battle* battle, IAbilitySource* source, TeamTargetType type) {
    // The number of hits is fixed at the start and ignores taunt. With three living enemies of
    // which one taunts, hits is 3 but the valid list holds one fighter, so the taunter is yielded
    // in three rounds. If it dies after the first hit, the next round's list holds the other two,
    // who take the remaining hits.
    int hits = TeamTargeting::GetNumberOfLiveTargets(*battle, source, type);
    while (hits >= 1) {
        const auto targets = TeamTargeting::GetValidTargets(*battle, source, type);
        if (targets.empty()) co_return;
        for (auto* target : targets) {
            co_yield target;
            if (--hits == 0) co_return;
        }
    }
}

FighterSequence RandomTargetsWithRepeats(Battle* battle, IAbilitySource* source, TeamTargetType type,
                                         std::int32_t maxTargets) {
    // One state serves all picks of this sequence; the next sequence starts with a fresh one.
    MercyTargetingState mercy;
    auto& random = battle->Services().Rng();
    for (std::int32_t i = 0; i < maxTargets; ++i) {
        // The list is built anew for each pick, so fighters who died since the last one drop out
        // and a change in taunts takes effect.
        const auto targets = TeamTargeting::GetValidTargets(*battle, source, type);
        if (targets.empty()) co_return;
        AbstractFighter* pick = targets.front();
        if (targets.size() > 1) {
            // The upper bound must be exclusive, because the result is used directly as an index.
            // With a single candidate no random number is drawn.
            pick = targets[static_cast<std::size_t>(random.Range(0, static_cast<int>(targets.size())))];
            mercy.Run(random, pick, targets);
        }
        if (pick) co_yield pick;
    }
}

FighterSequence RandomTargetsOnce(Battle* battle, IAbilitySource* source, TeamTargetType type,
                                  std::int32_t maxTargets) {
    auto& random = battle->Services().Rng();
    const auto targets = TeamTargeting::GetValidTargets(*battle, source, type);
    std::vector<std::pair<float, AbstractFighter*>> keyed;
    keyed.reserve(targets.size());
    // Each fighter gets one random key and the lowest keys win, so nobody is chosen twice. With
    // keys A 0.7, B 0.2 and C 0.5 and maxTargets 2, the sequence is B, then C. The choice is made
    // once, on the first Next.
    for (auto* target : targets) keyed.emplace_back(random.Value(), target);
    StableSort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    // A negative maxTargets is raised to 0 before the cast, which would otherwise make it a huge
    // unsigned number. Asking for 5 targets among 3 fighters gives 3.
    const auto count = std::min<std::size_t>(keyed.size(), static_cast<std::size_t>(std::max(maxTargets, 0)));
    for (std::size_t i = 0; i < count; ++i) co_yield keyed[i].second;
}

FighterSequence SelfTarget(IAbilitySource* source) {
    // A source that is null or not a fighter gives an empty sequence.
    if (auto* fighter = dynamic_cast<AbstractFighter*>(source)) co_yield fighter;
}

}  // namespace

// ---- Shape ----

ShapeTargeting::ShapeTargeting(std::shared_ptr<ShapeTargetingData> data) : data(std::move(data)) {
    // A missing record is replaced by a default one, so the other methods can use data without a
    // null check.
    if (!this->data) this->data = std::make_shared<ShapeTargetingData>();
}

bool ShapeTargeting::IsValidUse(Battle& battle, IAbilitySource*, Index2 position) {
    const auto& shape = data->shapeData;
    if (!shape) return false;
    auto considered = LivingEnemies(battle);
    // When any living enemy taunts, the shape must cover at least one taunter; covering only other
    // enemies is not a valid use.
    if (std::ranges::any_of(considered,
                            [](auto* enemy) { return enemy->Buffs.HasBuffOfType(BuffType::Taunt); })) {
        std::erase_if(considered, [](auto* enemy) { return !enemy->Buffs.HasBuffOfType(BuffType::Taunt); });
    }
    return std::ranges::any_of(considered, [&](auto* enemy) { return enemy->Collides(*shape, position); });
}

FighterSequence ShapeTargeting::GetTargets(Battle& battle, IAbilitySource*, Index2 position) {
    // A default sequence has no coroutine, and its Next returns false at once.
    if (!data->shapeData) return {};
    return ShapeTargets(&battle, data->shapeData, position);
}

// ---- Team ----

std::vector<AbstractFighter*> TeamTargeting::GetTargetedTeam(Battle& battle, IAbilitySource* source,
                                                             TeamTargetType type) {
    std::vector<AbstractFighter*> team;
    // Own is relative to the source. Ally with Own and enemy with Opponent both compare equal and
    // give the allies; ally with Opponent and enemy with Own give the enemies. The team may
    // contain null or dead fighters, which callers must filter.
    if ((type == TeamTargetType::Own) == IsAlly(source)) {
        for (const auto& ally : battle.CurrentAllies()) team.push_back(ally.get());
    } else {
        for (const auto& enemy : *battle.CurrentEnemies()) team.push_back(enemy.get());
    }
    return team;
}

std::vector<AbstractFighter*> TeamTargeting::GetValidTargets(Battle& battle, IAbilitySource* source,
                                                             TeamTargetType type) {
    if (type == TeamTargetType::None) return {};
    auto targets = GetTargetedTeam(battle, source, type);
    // Nulls go first because the taunt test below dereferences each fighter, and the dead go with
    // them so that a fallen taunter no longer draws attacks.
    std::erase_if(targets, [](auto* fighter) { return !fighter || !fighter->IsAlive(); });
    if (type == TeamTargetType::Opponent && std::ranges::any_of(targets, [](auto* fighter) {
            return fighter->Buffs.HasBuffOfType(BuffType::Taunt);
        })) {
        std::erase_if(targets, [](auto* fighter) { return !fighter->Buffs.HasBuffOfType(BuffType::Taunt); });
    }
    if (targets.size() >= 2) Shuffle(battle.Services().Rng(), targets);
    return targets;
}

int TeamTargeting::GetNumberOfLiveTargets(Battle& battle, IAbilitySource* source, TeamTargetType type) {
    const auto team = GetTargetedTeam(battle, source, type);
    return static_cast<int>(
        std::ranges::count_if(team, [](auto* fighter) { return fighter && fighter->IsAlive(); }));
}

FighterSequence TeamTargeting::GetTargets(Battle& battle, IAbilitySource* source, Index2) {
    return TeamTargets(&battle, source, data->teamTarget);
}

std::optional<ShapeIconData> TeamTargeting::GetShapeIconData(bool isAlly) const {
    // The icon names the side as the player sees it: an enemy's ability aimed at its opponents
    // shows shapeAllAllies.
    return ShapeIconData{isAlly == (data->teamTarget == TeamTargetType::Own) ? "shapeAllAllies"
                                                                             : "shapeAllEnemies"};
}

// ---- Random ----

RandomTargeting::RandomTargeting(std::shared_ptr<RandomTargetingData> data) : data(std::move(data)) {
    if (!this->data) this->data = std::make_shared<RandomTargetingData>();
    // The limit itself is allowed: 1000 passes, 1001 throws.
    if (this->data->maxTargets > MAX_TARGETS) {
        throw std::invalid_argument("A random targeting asks for " + std::to_string(this->data->maxTargets) +
                                    " targets; at most " + std::to_string(MAX_TARGETS) + " are allowed.");
    }
}

FighterSequence RandomTargeting::GetTargets(Battle& battle, IAbilitySource* source, Index2) {
    if (data->allowDuplicateTargets) {
        return RandomTargetsWithRepeats(&battle, source, data->teamTarget, data->maxTargets);
    }
    return RandomTargetsOnce(&battle, source, data->teamTarget, data->maxTargets);
}

std::optional<ShapeIconData> RandomTargeting::GetShapeIconData(bool isAlly) const {
    // No icon is given when the targets are on the allies' side, whether an ally aims at its own
    // team or an enemy at its opponents.
    if (isAlly == (data->teamTarget == TeamTargetType::Own)) return std::nullopt;
    return ShapeIconData{"shapeRandom"};
}

// ---- Self ----

FighterSequence SelfTargeting::GetTargets(Battle&, IAbilitySource* source, Index2) {
    return SelfTarget(source);
}

// A null record fails every cast and ends at the null return, as does a record of an unlisted
// type, so callers must check the result.
std::unique_ptr<ITargeting> MakeTargeting(const std::shared_ptr<ITargetingData>& record) {
    if (auto shape = std::dynamic_pointer_cast<ShapeTargetingData>(record))
        return std::make_unique<ShapeTargeting>(shape);
    if (auto team = std::dynamic_pointer_cast<TeamTargetingData>(record))
        return std::make_unique<TeamTargeting>(team);
    if (auto random = std::dynamic_pointer_cast<RandomTargetingData>(record)) {
        return std::make_unique<RandomTargeting>(random);
    }
    if (auto self = std::dynamic_pointer_cast<SelfTargetingData>(record))
        return std::make_unique<SelfTargeting>(self);
    return nullptr;
}

}  // namespace corvel
