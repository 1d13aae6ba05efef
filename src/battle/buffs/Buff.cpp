/*
 * Buffs change a fighter for a while, and a group per fighter takes them in and lets them go. A
 * new buff comes through AddBuff, at once or from the pending list: the buffs it collides with end
 * first, then the group subscribes to its end and starts it. EndBuff is the way out, reached when
 * the duration runs out, a colliding buff arrives or the caster dies. It raises OnBuffEnded, on
 * which the group removes the buff, and then drops the subscriptions. Stat and damage modifiers
 * are shared with the carrier's modifier groups, so ending a buff switches its modifier off rather
 * than taking it out there.
 */
#include "battle/buffs/Buff.h"

#include <algorithm>

#include "battle/core/Battle.h"
#include "battle/effects/Effect.h"
#include "battle/fighters/AbstractFighter.h"
#include "data/battle/BattleNumbers.h"

namespace corvel {

// ---- Buff ----

Buff::Buff(IAbilitySource* source, AbstractFighter* target, std::int32_t duration,
           std::vector<std::shared_ptr<Effect>> effects, BuffType type)
    : type(type), currentDuration(duration), effects(std::move(effects)), source(source), target(target) {}

void Buff::ListenToSource() {
    auto* caster = dynamic_cast<AbstractFighter*>(source);
    // A source that is not a fighter has no death to hear, and a second call must not subscribe
    // twice.
    if (!caster || listenedSource) return;
    listenedSource = caster;
    std::weak_ptr<Buff> self = weak_from_this();
    // The handler holds a weak pointer, so that it does not itself keep an ended buff alive.
    // Dispose finds the subscription again by its owner, this buff.
    caster->OnFighterDead.Add(shared_from_this(), [self](AbstractFighter*) {
        if (auto buff = self.lock()) buff->EndBuff();
    });
}

void Buff::Dispose() {
    if (listenedSource) {
        listenedSource->OnFighterDead.RemoveOwner(this);
        listenedSource = nullptr;
    }
    OnBuffStarted.Clear();
    OnBuffEnded.Clear();
}

void Buff::StartBuff() {
    OnBuffStarted.Raise();
}

// An effect may end this buff while the loop runs, for example by killing the caster. The extra
// reference and the copied list keep the loop valid until its last effect.
void Buff::ExecuteBuff(Battle& battle) {
    const auto keep = shared_from_this();
    const auto toApply = effects;
    for (const auto& effect : toApply) {
        if (effect && target) effect->Apply(battle, source, *target);
    }
}

void Buff::EndBuff() {
    // Ending takes the buff out of its group, which may hold its last reference.
    const auto keep = shared_from_this();
    // Raise before Dispose: Dispose clears the handlers, and the group would otherwise never hear
    // that it has to remove the buff.
    OnBuffEnded.Raise();
    Dispose();
}

std::optional<std::string> Buff::GetTextureName() const {
    switch (type) {
        case BuffType::Stun:
            return "abilityIcons_stun";
        case BuffType::Taunt:
            return "abilityIcons_taunt";
        case BuffType::Heal:
            return "abilityIcons_heal";
        case BuffType::MagicDamage:
            return "abilityIcons_magicAttackUp";
        case BuffType::PhysicalDamage:
            return "abilityIcons_physAttackUp";
        default:
            return std::nullopt;
    }
}

std::string Buff::ToString() const {
    return "Type: " + engine::EnumName(type) + ", Current Duration: " + std::to_string(currentDuration);
}

// ---- StatBuff ----

StatBuff::StatBuff(IAbilitySource* source, AbstractFighter* target, std::int32_t duration,
                   const std::shared_ptr<AbstractStatModifier>& statModifierTemplate)
    : Buff(source, target, duration, {}, BuffType::Stat) {
    if (statModifierTemplate) {
        // Each buff needs its own copy, because EndBuff deactivates the modifier and a shared one
        // would switch off for other buffs of the same record.
        statMod = statModifierTemplate->Copy();
        statType = statMod->Stat();
        isPositive = statMod->IsPositive();
    } else {
        // With nothing to modify, the buff is already run out: the next RemoveDuration of 1 takes
        // it from -1 to -2 and ends it.
        currentDuration = -1;
    }
}

void StatBuff::StartBuff() {
    if (statMod && target) {
        target->StatMods.AddStatModifier(statMod);
    } else {
        currentDuration = -1;
    }
    Buff::StartBuff();
}

void StatBuff::EndBuff() {
    // Deactivate first, so that a listener to the end that reads the stat gets the total without
    // this modifier.
    if (statMod) statMod->Deactivate();
    Buff::EndBuff();
}

// Replaces only a buff on the same stat in the same direction. A second raise of one stat ends the
// first, while a raise and a reduction of that stat stay side by side.
bool StatBuff::Collides(const Buff& other) const {
    const auto* stat = dynamic_cast<const StatBuff*>(&other);
    return stat && stat->statType == statType && stat->isPositive == isPositive;
}

std::optional<std::string> StatBuff::GetTextureName() const {
    return isPositive ? "abilityIcons_dmgModUp" : "abilityIcons_dmgModDown";
}

// ---- DamageModBuff ----

DamageModBuff::DamageModBuff(IAbilitySource* source, AbstractFighter* target, std::int32_t duration,
                             const DamageModifier& modifier)
    : Buff(source, target, duration, {}, BuffType::DamageMod),
      damageMod(std::make_shared<DamageModifier>(modifier.ModType(), modifier.Effect(), modifier.Value())) {}

void DamageModBuff::StartBuff() {
    // The start event goes out before the modifier is attached, so its listeners still see the
    // carrier without it.
    Buff::StartBuff();
    if (target) target->EffectMods.AddDamageModModifier(damageMod);
}

void DamageModBuff::EndBuff() {
    const auto keep = shared_from_this();
    damageMod->Deactivate();
    Buff::EndBuff();
}

std::optional<std::string> DamageModBuff::GetTextureName() const {
    return damageMod->Value() > 0.f ? "abilityIcons_dmgModUp" : "abilityIcons_dmgModDown";
}

// ---- BuffGroup ----

BuffGroup::BuffGroup() = default;

BuffGroup::~BuffGroup() = default;

bool BuffGroup::HasBuffOfType(BuffType type) const {
    return std::ranges::any_of(buffs, [type](const auto& buff) { return buff->Type() == type; });
}

void BuffGroup::AddPendingBuff(std::shared_ptr<Buff> buff) {
    if (buff) pendingBuffs.push_back(std::move(buff));
}

void BuffGroup::ApplyPendingBuffs() {
    if (pendingBuffs.empty()) return;
    // The list is emptied before the loop, so a buff queued while these are applied waits for the
    // next call.
    const auto pending = std::exchange(pendingBuffs, {});
    for (const auto& buff : pending) AddBuff(buff);
}

void BuffGroup::AddBuffImmediately(std::shared_ptr<Buff> buff) {
    if (buff) AddBuff(buff);
}

void BuffGroup::AddBuff(const std::shared_ptr<Buff>& buff) {
    OnBuffAdded.Raise(buff);
    // Colliding buffs are gathered first, since each EndBuff erases from the list being searched.
    // A new taunt of 3 turns thus replaces one with 2 left; the durations are not added.
    std::vector<std::shared_ptr<Buff>> colliding;
    for (const auto& active : buffs) {
        if (buff->Collides(*active)) colliding.push_back(active);
    }
    for (const auto& old : colliding) old->EndBuff();
    buffs.push_back(buff);
    std::weak_ptr<Buff> weak = buff;
    // Subscribed before StartBuff, so that a buff ending during its own start is still removed.
    // The buff stores this handler itself, and a shared pointer in it would be a reference cycle.
    buff->OnBuffEnded.Add(token, [this, weak] {
        if (auto ended = weak.lock()) Remove(ended);
    });
    buff->StartBuff();
}

void BuffGroup::Remove(const std::shared_ptr<Buff>& buff) {
    OnBuffRemoved.Raise(buff);
    // Looked up after the event, because a listener may have changed the list.
    if (auto it = std::ranges::find(buffs, buff); it != buffs.end()) buffs.erase(it);
}

// Works on a copy and in two passes: all the durations go down before the first buff ends, as
// ending changes the list. With an amount of 1, a buff at 3 stays with 2 and a buff at 1 reaches 0
// and ends.
void BuffGroup::RemoveDuration(std::int32_t amount, const AbstractFighter* source) {
    std::vector<std::shared_ptr<Buff>> ended;
    const auto concerned = buffs;
    for (const auto& buff : concerned) {
        if (source && buff->GetSource() != static_cast<const IAbilitySource*>(source)) continue;
        buff->SetCurrentDuration(SaturatingSubtract32(buff->CurrentDuration(), amount));
        if (buff->CurrentDuration() <= 0) ended.push_back(buff);
    }
    for (const auto& buff : ended) buff->EndBuff();
}

bool BuffConditional::IsConditionMet(const AbstractFighter& target) const {
    // Pending buffs do not count until they are applied.
    return target.Buffs.HasBuffOfType(buffType);
}

}  // namespace corvel
