/*
 * Turns ability records into live components and runs them against a battle. SetData rebuilds the
 * component list through MakeComponent; a targeted component applies its effects to one target
 * after another, while a movement component hands its whole target list to a single move effect.
 * Use checks neither validity nor cooldown, so callers must ask IsValidUse and IsUsable first. It
 * applies the components in order, then raises OnUseEvent and returns the enemy cells that the
 * targeted components gathered. It leaves the cooldown alone, which changes through its own
 * setters.
 */
#include "battle/abilities/Ability.h"

#include <algorithm>
#include <stdexcept>

#include "battle/core/Battle.h"
#include "battle/effects/Effect.h"
#include "battle/effects/EffectMove.h"
#include "battle/fighters/EnemyFighter.h"

namespace corvel {

// ---- TargetedEffects ----

void TargetedEffects::SetData(std::shared_ptr<TargetedEffectsData> record) {
    data = std::move(record);
    targeting = MakeTargeting(data->targetingData);
    // Apply and IsValidUse dereference the targeting unchecked, so a record without a usable one
    // is refused here.
    if (!targeting) throw std::invalid_argument("A targeted-effects component needs its targeting.");
    effects.clear();
    for (const auto& effectRecord : data->effects) {
        // Records that yield no effect are dropped, so an index into effects need not match the
        // same index in data->effects.
        if (auto effect = MakeEffect(effectRecord, this)) effects.push_back(std::move(effect));
    }
    visualTarget = data->visualTarget;
}

std::string TargetedEffects::Description() {
    // The stats are null when there is no parent or its source has none, and effects are then
    // described with a null pointer.
    auto* stats = parent ? dynamic_cast<IFighterStats*>(parent->Source()) : nullptr;
    return GetDescription(stats);
}

std::string TargetedEffects::GetDescription(IFighterStats* stats) {
    std::string text;
    for (const auto& effect : effects) text += " " + effect->GetDescription(stats);
    return text;
}

void TargetedEffects::Apply(Battle& battle, IAbilitySource* source, Index2 position) {
    // Cleared first because Ability::Use reads this list after each application; leftovers would
    // report enemies from an earlier use.
    EnemyPositions.clear();
    auto targets = targeting->GetTargets(battle, source, position);
    AbstractFighter* target = nullptr;
    while (targets.Next(target)) {
        if (!target) continue;
        for (const auto& effect : effects) effect->Apply(battle, source, *target);
        if (const auto* enemy = dynamic_cast<const EnemyFighter*>(target))
            EnemyPositions.push_back(enemy->Position);
    }
}

bool TargetedEffects::IsValidUse(Battle& battle, IAbilitySource* source, Index2 position) {
    return targeting->IsValidUse(battle, source, position);
}

// ---- MovementComponent ----

void MovementComponent::SetData(std::shared_ptr<MovementComponentData> record) {
    data = std::move(record);
    targeting = std::make_unique<ShapeTargeting>(std::make_shared<ShapeTargetingData>(data->moveShapeData));
    // A record that makes some other kind of effect leaves this null. Apply then does nothing and
    // IsValidUse returns false.
    effect = std::dynamic_pointer_cast<EffectMove>(MakeEffect(data->moveEffectData, this));
    visualTarget = data->visualTarget;
}

ITargeting* MovementComponent::Targeting() const {
    return targeting.get();
}

std::string MovementComponent::Description() {
    auto* stats = parent ? dynamic_cast<IFighterStats*>(parent->Source()) : nullptr;
    return GetDescription(stats);
}

std::string MovementComponent::GetDescription(IFighterStats* stats) {
    return effect ? effect->GetDescription(stats) : std::string();
}

std::vector<AbstractFighter*> MovementComponent::TargetsAt(Battle& battle, IAbilitySource* source,
                                                           Index2 position) {
    std::vector<AbstractFighter*> targets;
    auto sequence = targeting->GetTargets(battle, source, position);
    AbstractFighter* target = nullptr;
    while (sequence.Next(target)) targets.push_back(target);
    return targets;
}

void MovementComponent::Apply(Battle& battle, IAbilitySource* source, Index2 position) {
    // The targets are all collected before anything moves, so a fighter's new cell cannot change
    // who is selected.
    const auto targets = TargetsAt(battle, source, position);
    if (effect) effect->Apply(battle, source, targets);
}

bool MovementComponent::IsValidUse(Battle& battle, IAbilitySource* source, Index2 position) {
    const auto targets = TargetsAt(battle, source, position);
    // Stricter than a targeted component, which asks only its targeting: a move needs at least one
    // target and the effect's own consent.
    if (targets.empty() || !effect) return false;
    return effect->CanExecuteEffect(source, position, targets);
}

std::shared_ptr<IAbilityComponent> MakeComponent(const std::shared_ptr<IAbilityComponentData>& record,
                                                 Ability& ability) {
    if (auto targeted = std::dynamic_pointer_cast<TargetedEffectsData>(record)) {
        auto component = std::make_shared<TargetedEffects>(&ability);
        component->SetData(targeted);
        return component;
    }
    if (auto movement = std::dynamic_pointer_cast<MovementComponentData>(record)) {
        auto component = std::make_shared<MovementComponent>(&ability);
        component->SetData(movement);
        return component;
    }
    return nullptr;
}

// ---- Ability ----

Ability::Ability(IAbilitySource* source, bool isPlayerAbility)
    : data(std::make_shared<AbilityContentData>()), source(source), isPlayerAbility(isPlayerAbility) {}

Ability::Ability(IAbilitySource* source, std::shared_ptr<AbilityContentData> record, bool isPlayerAbility)
    : Ability(source, isPlayerAbility) {
    SetData(std::move(record));
}

void Ability::SetData(std::shared_ptr<AbilityContentData> record) {
    // A null record becomes an empty one, because the accessors dereference data without checking.
    data = record ? std::move(record) : std::make_shared<AbilityContentData>();
    abilityComponents.clear();
    for (const auto& componentRecord : data->abilityComponents) {
        if (auto component = MakeComponent(componentRecord, *this)) {
            component->SetParent(this);
            abilityComponents.push_back(std::move(component));
        }
    }
}

void Ability::SetCoolDownRemaining(std::int32_t value) {
    const std::int32_t maximum = CoolDownMax();
    // A starting cooldown may exceed the maximum. While it does, the passed value is ignored and
    // each call takes off one: with a maximum of 3 and 5 remaining, two calls give 4 and 3, and
    // the third applies its value, clamped to 0 to 3.
    if (remaining > maximum) {
        --remaining;
    } else {
        remaining = maximum < 0 ? 0 : std::clamp(value, 0, maximum);
    }
    OnCooldownChanged.Raise(this);
}

void Ability::SetStartingCoolDown(std::int32_t value) {
    // Takes effect only when no cooldown is running, and is not capped at the maximum. Values
    // below 1 change nothing, though the event is still raised.
    if (remaining == 0 && value >= 1) remaining = value;
    OnCooldownChanged.Raise(this);
}

bool Ability::IsValidUse(Battle& battle, IAbilitySource* user, Index2 position) {
    // A null user skips the life check. After that a single refusing component is enough to refuse
    // the use, and an ability without components is valid.
    if (user && !user->IsAlive()) return false;
    for (const auto& component : abilityComponents) {
        if (!component->IsValidUse(battle, user, position)) return false;
    }
    return true;
}

std::vector<Index2> Ability::Use(Battle& battle, IAbilitySource* user, Index2 position) {
    // Keeps the ability alive if an effect or listener drops its last owner midway. This requires
    // the ability to be owned by a shared_ptr; otherwise shared_from_this throws.
    const auto keep = shared_from_this();
    std::vector<Index2> cells;
    // Iterates over a copy, since an effect that led to SetData would clear the original list
    // during the loop.
    const auto components = abilityComponents;
    for (const auto& component : components) {
        component->Apply(battle, user, position);
        if (const auto* targeted = dynamic_cast<const TargetedEffects*>(component.get())) {
            cells.insert(cells.end(), targeted->EnemyPositions.begin(), targeted->EnemyPositions.end());
        }
    }
    // Raised after the components have run, so a listening deck discards the ability and refills
    // the hand only once its effects are done.
    OnUseEvent.Raise(this);
    // Keeps the order of first hits: cells A, B, A come back as A, B. The linear search needs only
    // equality on Index2.
    std::vector<Index2> distinct;
    for (const Index2 cell : cells) {
        if (std::ranges::find(distinct, cell) == distinct.end()) distinct.push_back(cell);
    }
    return distinct;
}

std::string Ability::Description() {
    return Description(dynamic_cast<IFighterStats*>(source));
}

std::string Ability::Description(IFighterStats* stats) {
    std::string text;
    for (const auto& component : abilityComponents) text += component->GetDescription(stats) + " ";
    return text.empty() ? "NO DESCRIPTION FOUND" : text;
}

std::shared_ptr<Shape> Ability::GetShape() const {
    for (const auto& component : abilityComponents) {
        if (const auto* shape = dynamic_cast<const ShapeTargeting*>(component->Targeting()))
            return shape->GetShapeData();
    }
    return nullptr;
}

Ability::IconInfo Ability::FindAbilityInfoForIcon(bool isAlly) const {
    IconInfo info;
    // The first component that offers either a board shape or a shape icon ends the search, so an
    // icon from the first component wins over a board shape from the second.
    for (const auto& component : abilityComponents) {
        if (const auto* shape = dynamic_cast<const ShapeTargeting*>(component->Targeting())) {
            info.shape = shape->GetShapeData();
            if (const auto* movement = dynamic_cast<const MovementComponent*>(component.get());
                movement && movement->Effect())
                info.moves = movement->Effect()->GetMoves();
            return info;
        }
        if (dynamic_cast<const TargetedEffects*>(component.get()) && component->Targeting()) {
            if (auto icon = component->Targeting()->GetShapeIconData(isAlly)) {
                info.shapeIconData = std::move(icon);
                return info;
            }
        }
    }
    return info;
}

std::string Ability::ToString() {
    return DisplayName() + "[source=" + (source ? source->GetAbilitySourceID() : std::string()) +
           ", desc=\"" + Description() + "\"]";
}

void AddTargetingEffects(const std::vector<std::shared_ptr<Ability>>& abilities,
                         std::vector<std::string>& ids) {
    for (const auto& ability : abilities) {
        // Reads the records, not the built components, so it also covers targeting whose component
        // was never made.
        for (const auto& record : ability->GetData()->abilityComponents) {
            const auto* targeted = dynamic_cast<const TargetedEffectsData*>(record.get());
            if (targeted && targeted->targetingData && targeted->targetingData->assetID)
                ids.push_back(*targeted->targetingData->assetID);
        }
    }
}

}  // namespace corvel
