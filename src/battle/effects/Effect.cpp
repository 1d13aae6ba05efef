/*
 * Turns effect records into objects that act on fighters and describe themselves to the player.
 * MakeEffect picks the class by the record's kind, sets its parent and then its data, from which
 * buffs and conditionals build their nested effects in turn. Apply logs the ability and runs
 * ExecuteEffect, which in the classes here hurts or heals the target, queues a buff on it or
 * passes on to a nested effect. Damage goes through attack, pierced defense, modifiers and a luck
 * roll that may draw from the battle's generator. Descriptions and icons are worked out apart from
 * this, without a battle.
 */
#include "battle/effects/Effect.h"

#include <algorithm>
#include <stdexcept>

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/effects/EffectMove.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "data/battle/BattleNumbers.h"

namespace corvel {

namespace {

/// Records from the server nest buffs and conditions; deeper than this is refused, not followed.
constexpr int MAX_EFFECT_DEPTH = 16;

// Throws for a null record as well as for one of another kind, because the cast of a null pointer
// is null too.
template <class Record>
const Record& RecordAs(const std::shared_ptr<EffectData>& data, const char* effect) {
    const auto* record = dynamic_cast<const Record*>(data.get());
    if (!record)
        throw std::invalid_argument(std::string("The record of a ") + effect + " effect is of another kind.");
    return *record;
}

// Narrows without wrapping: 3,000,000,000 becomes 2,147,483,647 instead of turning negative.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The figure shown in texts and icons, cut to a whole number: a modifier of 1.5 on a stat of 15
// gives 22.5, shown as 22. Without stats it is 0.
std::int32_t ModdedStat(float modifier, IFighterStats* stats, StatType stat) {
    if (!stats) return 0;
    return TruncateToInt32(modifier * static_cast<float>(stats->GetTotalStat(stat)));
}

std::optional<IconData> Icon(const char* texture, std::int32_t number) {
    return IconData{texture, std::to_string(number)};
}

}  // namespace

// ---- Effect ----

corvel::Ability* Effect::Ability() const {
    return parent ? parent->Parent() : nullptr;
}

// The record is stored before the setup runs because SetUpFromData reads it from the member. The
// depth is passed along so that nested effects can count on from it.
void Effect::SetData(std::shared_ptr<EffectData> record, int depth) {
    data = std::move(record);
    SetUpFromData(depth);
}

// The ability is logged before the effect runs, so whatever the effect itself logs comes after it.
void Effect::Apply(Battle& battle, IAbilitySource* source, AbstractFighter& target) {
    battle.BattleLogger().LogAbility(source, &target, Ability());
    ExecuteEffect(battle, source, target);
}

std::string Effect::GetDescription(IFighterStats*) {
    return data ? data->Description() : std::string();
}

std::optional<IconData> Effect::GetIconData(IFighterStats*) {
    return std::nullopt;
}

// Fills every "{0}" in the record's text: "Deal {0} damage" with 22 becomes "Deal 22 damage". The
// search goes on behind the inserted number, and a text without the marker comes back unchanged.
std::string Effect::DescriptionWith(std::int32_t number) const {
    std::string text = data ? data->Description() : std::string();
    const std::string value = std::to_string(number);
    for (std::size_t at = text.find("{0}"); at != std::string::npos;
         at = text.find("{0}", at + value.size())) {
        text.replace(at, 3, value);
    }
    return text;
}

// Returns null both for a missing record and for a kind that has no effect class, so callers must
// check the result. Depth 16 is still built; 17 throws, which bounds the recursion through buffs
// and conditionals.
std::shared_ptr<Effect> MakeEffect(const std::shared_ptr<EffectData>& record, IAbilityComponent* parent,
                                   int depth) {
    if (!record) return nullptr;
    if (depth > MAX_EFFECT_DEPTH) throw std::invalid_argument("Effects are nested too deeply.");
    std::shared_ptr<Effect> effect;
    if (dynamic_cast<const HealEffectData*>(record.get())) {
        effect = std::make_shared<EffectHeal>();
    } else if (dynamic_cast<const MagicDamageEffectData*>(record.get())) {
        effect = std::make_shared<EffectMagicDamage>();
    } else if (dynamic_cast<const PhysicalDamageEffectData*>(record.get())) {
        effect = std::make_shared<EffectPhysicalDamage>();
    } else if (dynamic_cast<const MoveEffectData*>(record.get())) {
        effect = std::make_shared<EffectMove>();
    } else if (dynamic_cast<const BuffEffectData*>(record.get())) {
        effect = std::make_shared<EffectBuff>();
    } else if (dynamic_cast<const ConditionalEffectData*>(record.get())) {
        effect = std::make_shared<EffectConditional>();
    } else {
        return nullptr;
    }
    // The parent has to be set before the data: the setup of buffs and conditionals hands it to
    // the nested effects it builds, which would otherwise have no ability.
    effect->SetParent(parent);
    effect->SetData(record, depth);
    return effect;
}

// ---- Damage ----

void EffectDamage::SetUpFromData(int) {
    // One setup serves both damage classes, so the record's kind decides where the modifier is
    // read from.
    if (const auto* physical = dynamic_cast<const PhysicalDamageEffectData*>(data.get())) {
        damageModifier = physical->DamageMod();
    } else if (const auto* magic = dynamic_cast<const MagicDamageEffectData*>(data.get())) {
        damageModifier = magic->DamageMod();
    }
}

// Only a fighter can deal damage; for a null source or one of another kind the effect does
// nothing. The damage type is filled in through the reference argument while the hit points are
// worked out.
void EffectDamage::ExecuteEffect(Battle& battle, IAbilitySource* source, AbstractFighter& target) {
    auto* attacker = dynamic_cast<AbstractFighter*>(source);
    if (!attacker) return;
    auto values = std::make_shared<DamageValues>();
    values->hitPoints = CalculateEffectDamage(battle.Services().Rng(), *attacker, target, values->damageType);
    target.Hurt(source, values);
}

// The modded attack is cut to a whole number before defense applies, and the result is cut again
// at the end. With a modifier of 1.5, an attack of 15, a pierced defense of 0, a damage mod of
// 1.25 and no crit or glance: 22.5 becomes 22, times 1.25 is 27.5, so 27 hit points. Regrouping
// the float products can change the last bit, which the final cut can turn into a whole point.
std::int32_t EffectDamage::CalculateEffectDamage(engine::Random& random, AbstractFighter& source,
                                                 AbstractFighter& target, DamageType& kind) {
    const std::int32_t attack = GetSourceAttack(source);
    const std::int32_t defense = GetTargetDefense(target);
    const std::int32_t pierce = GetSourceDefensePierce(source);
    const std::int32_t piercedDefense = CalculatePiercedDefense(defense, pierce);
    const auto modded = static_cast<float>(TruncateToInt32(damageModifier * static_cast<float>(attack)));
    const float base = BaseDamage(modded, piercedDefense);
    const float mod = CalculateDamageMod(GetEffectType(), source, target);
    const float roll = CalculateCritOrGlanceMod(random, source, target, kind);
    return TruncateToInt32(roll * (mod * base));
}

// Pierce lowers defense no further than the floor, and a defense already under the floor stays as
// it is. For a floor F: F+10 pierced by 4 gives F+6, F+10 pierced by 30 gives F, and F-5 pierced
// by 10 stays F-5. The subtraction is done in 64 bits so that it cannot overflow.
std::int32_t EffectDamage::CalculatePiercedDefense(std::int32_t initialDefense, std::int32_t pierce) {
    const std::int64_t pierced = static_cast<std::int64_t>(initialDefense) - pierce;
    if (pierced >= DEFENSE_FLOOR) return Saturate(pierced);
    return std::min(initialDefense, DEFENSE_FLOOR);
}

float EffectDamage::CalculateBaseDamage(std::int32_t sourceAttack, std::int32_t targetDefense) {
    return BaseDamage(static_cast<float>(sourceAttack), targetDefense);
}

float EffectDamage::BaseDamage(float attack, std::int32_t defense) {
    // An attack of 0 would divide by zero below.
    if (attack == 0.f) return 0.f;
    // The fraction t equals defense / (defense + attack): 0 without defense, one half when both
    // are equal, and close to 1 for a very high defense. The hit loses DEFENSE_SHARE times t of
    // the attack, so at 100 against 100 it loses half of that share.
    const float d = static_cast<float>(defense);
    const float t = 1.f - 1.f / (d / attack + 1.f);
    const float absorbed = -DEFENSE_SHARE * attack;
    // Dividing by the attack and multiplying it back may round differently from leaving both out,
    // so simplifying this line can change results.
    const float base = ((attack + absorbed * t) / attack) * attack;
    return base > 0.f ? base : 0.f;
}

// The two sides' modifiers are added, not multiplied: 0.25 from the attacker and -0.5 from the
// defender give 0.75.
float EffectDamage::CalculateDamageMod(EffectType type, AbstractFighter& source, AbstractFighter& target) {
    return (source.GetAttackerDamageMod(type) + 1.f) + target.GetDefenderDamageMod(type);
}

// Luck decides which of the two can happen at all: an attacker with at least the target's luck may
// crit, otherwise the target may glance, never both in one hit. Returns the factor for the damage
// and sets the kind, which stays None with a factor of 1 when the roll fails.
float EffectDamage::CalculateCritOrGlanceMod(engine::Random& random, AbstractFighter& source,
                                             AbstractFighter& target, DamageType& kind) {
    kind = DamageType::None;
    // Luck is raised to at least 1 because the smaller value is the divisor below.
    const std::int32_t sourceLuck = std::max(1, source.TotalLuck());
    const std::int32_t targetLuck = std::max(1, target.TotalLuck());
    const bool critical = sourceLuck >= targetLuck;
    const std::int32_t luckier = critical ? sourceLuck : targetLuck;
    const std::int32_t unluckier = critical ? targetLuck : sourceLuck;

    // The base chance grows with the gap relative to the smaller luck: 30 against 20 adds half a
    // LUCK_STEP to the floor, and equal luck gives the floor alone.
    const float base =
        static_cast<float>(luckier - unluckier) * LUCK_STEP / static_cast<float>(unluckier) + LUCK_FLOOR;
    // The threshold is the number of chance points that lifts the base to certainty. From there on
    // no random number is drawn, so the fighters' stats decide whether the shared generator
    // advances, and moving the draw out of the branch would shift the draws after it.
    const std::int32_t threshold = TruncateToInt32((1.f - base) / CRIT_CHANCE_PER_POINT);
    const std::int32_t chance = critical ? source.TotalCritChance() : target.TotalGlanceChance();
    if (chance < threshold) {
        const float roll = random.Value();
        if (!(base + static_cast<float>(chance) * CRIT_CHANCE_PER_POINT > roll)) return 1.f;
    }
    // Points beyond certainty are not lost but add to the severity: a chance of 55 with a
    // threshold of 40 gives 15. After a successful roll the excess is 0, as the chance was under
    // the threshold.
    const std::int64_t excess = std::max<std::int64_t>(0, static_cast<std::int64_t>(chance) - threshold);

    float multiplier;
    if (critical) {
        // The attacker's crit damage is set against the target's mitigation; for a glance the
        // roles are swapped. The sum is built in 64 bits and then saturated.
        const std::int32_t severity = Saturate(static_cast<std::int64_t>(source.TotalCritDamage()) + excess -
                                               target.TotalCritMitigation());
        multiplier =
            std::max(CRIT_SEVERITY_PER_POINT * static_cast<float>(severity) + CRIT_BASE, MIN_CRIT_BOUND);
        kind = DamageType::Crit;
    } else {
        const std::int32_t severity = Saturate(static_cast<std::int64_t>(target.TotalGlanceDamage()) +
                                               excess - source.TotalGlanceMitigation());
        // Severity is subtracted from the glance base here, while for a crit it is added. A glance
        // is held between two bounds, a crit has only a lower one.
        multiplier = std::clamp(static_cast<float>(severity) * -GLANCE_SEVERITY_PER_POINT + GLANCE_BASE,
                                MIN_GLANCE_BOUND, MAX_GLANCE_BOUND);
        kind = DamageType::Glance;
    }
    return multiplier > 0.f ? multiplier : 0.f;
}

// Blends the ally's own stat with the player's, half each, rounding each half on its own: 7 for
// the ally and 4 + 5 for character and equipment give 3 + 4 = 7, where halving the whole sum would
// give 8. Without a player or a cached character the second half is 0.
std::int32_t EffectDamage::CalculateStatWithPlayerStatsAndEquipmentBonuses(AbstractFighter& ally,
                                                                           StatType stat) {
    std::int64_t characterValue = 0;
    std::int64_t equipment = 0;
    if (auto* fighter = dynamic_cast<AllyFighter*>(&ally); fighter && fighter->Player()) {
        const auto& character = fighter->Player()->CachedCharacter();
        if (character) {
            characterValue = character->GetCharacterStatValue(stat);
            if (character->EquipmentStats()) equipment = character->EquipmentStats()->GetStatTotal(stat);
        }
    }
    // Two separate whole halves, as the server computes them.
    return Saturate(ally.GetTotalStat(stat) / 2 + (characterValue + equipment) / 2);
}

// Only the attack of an ally is blended with the player's stats; defense and pierce are plain
// totals for either side.
std::int32_t EffectPhysicalDamage::GetSourceAttack(AbstractFighter& source) {
    if (dynamic_cast<AllyFighter*>(&source)) {
        return CalculateStatWithPlayerStatsAndEquipmentBonuses(source, StatType::PhysicalAttack);
    }
    return source.GetTotalStat(StatType::PhysicalAttack);
}
std::int32_t EffectPhysicalDamage::GetTargetDefense(AbstractFighter& target) {
    return target.GetTotalStat(StatType::PhysicalDefense);
}
std::int32_t EffectPhysicalDamage::GetSourceDefensePierce(AbstractFighter& source) {
    return source.GetTotalStat(StatType::PhysicalPierce);
}
// For display only: it uses the plain total attack, without the player's half, defense or luck, so
// the number shown can differ from the damage dealt.
std::int32_t EffectPhysicalDamage::GetTotalPhysicalAttackModded(IFighterStats* stats) const {
    return ModdedStat(damageModifier, stats, StatType::PhysicalAttack);
}
std::string EffectPhysicalDamage::GetDescription(IFighterStats* stats) {
    return DescriptionWith(GetTotalPhysicalAttackModded(stats));
}
std::optional<IconData> EffectPhysicalDamage::GetIconData(IFighterStats* stats) {
    return Icon("abilityIcons_physAttack", GetTotalPhysicalAttackModded(stats));
}

std::int32_t EffectMagicDamage::GetSourceAttack(AbstractFighter& source) {
    if (dynamic_cast<AllyFighter*>(&source)) {
        return CalculateStatWithPlayerStatsAndEquipmentBonuses(source, StatType::MagicAttack);
    }
    return source.GetTotalStat(StatType::MagicAttack);
}
std::int32_t EffectMagicDamage::GetTargetDefense(AbstractFighter& target) {
    return target.GetTotalStat(StatType::MagicDefense);
}
std::int32_t EffectMagicDamage::GetSourceDefensePierce(AbstractFighter& source) {
    return source.GetTotalStat(StatType::MagicPierce);
}
std::int32_t EffectMagicDamage::GetTotalMagicAttackModded(IFighterStats* stats) const {
    return ModdedStat(damageModifier, stats, StatType::MagicAttack);
}
std::string EffectMagicDamage::GetDescription(IFighterStats* stats) {
    return DescriptionWith(GetTotalMagicAttackModded(stats));
}
std::optional<IconData> EffectMagicDamage::GetIconData(IFighterStats* stats) {
    return Icon("abilityIcons_magicAttack", GetTotalMagicAttackModded(stats));
}

// ---- Heal ----

void EffectHeal::SetUpFromData(int) {
    // Called for its check alone: a record of the wrong kind throws while the effect is built, not
    // at the first heal.
    RecordAs<HealEffectData>(data, "heal");
}

void EffectHeal::ExecuteEffect(Battle&, IAbilitySource* source, AbstractFighter& target) {
    target.Heal(source, GetHealAmount());
}

// Read from the record on each call, so no copy has to be kept in step with it. The amount does
// not depend on anyone's stats.
std::int32_t EffectHeal::GetHealAmount() const {
    return RecordAs<HealEffectData>(data, "heal").healAmount;
}

std::optional<IconData> EffectHeal::GetIconData(IFighterStats*) {
    return Icon("abilityIcons_heal", GetHealAmount());
}

// ---- Buff ----

void EffectBuff::SetUpFromData(int depth) {
    const auto& record = RecordAs<BuffEffectData>(data, "buff");
    duration = record.duration;
    type = record.buffType;
    // Setting a new record that has no effect list must not leave the effects of the previous one
    // behind.
    effects.reset();
    if (record.effects) {
        effects.emplace();
        for (const auto& nested : *record.effects) {
            // Nested effects belong to the same ability as the buff. Entries for which MakeEffect
            // returns null are dropped, so the list can be shorter than the record's.
            if (auto effect = MakeEffect(nested, parent, depth + 1)) effects->push_back(std::move(effect));
        }
    }
    damageModifier = record.damageModifier;
}

// A duration under 1 adds nothing. The buff only joins the target's pending ones here.
void EffectBuff::ExecuteEffect(Battle&, IAbilitySource* source, AbstractFighter& target) {
    if (duration < 1) return;
    if (auto buff = CreateBuff(source, &target)) target.Buffs.AddPendingBuff(std::move(buff));
}

// Returns null for an undefined type and for a damage modifier buff whose record has no modifier;
// ExecuteEffect then adds nothing.
std::shared_ptr<Buff> EffectBuff::CreateBuff(IAbilitySource* source, AbstractFighter* target) {
    std::shared_ptr<Buff> buff;
    switch (type) {
        case BuffType::Undefined:
            return nullptr;
        case BuffType::DamageMod:
            if (!damageModifier) return nullptr;
            buff = std::make_shared<DamageModBuff>(source, target, duration, *damageModifier);
            break;
        case BuffType::Stat: {
            // The unchecked cast relies on SetUpFromData, which has already thrown if the record
            // was of another kind.
            const auto& record = static_cast<const BuffEffectData&>(*data);
            if (!statModifier && record.statModifier)
                statModifier = record.statModifier->GetStatModifierType();
            buff = std::make_shared<StatBuff>(source, target, duration, statModifier);
            break;
        }
        default:
            // Each buff gets its own list, but the effects in it are shared, so state kept in a
            // nested effect would be seen by all buffs made from this one.
            buff = std::make_shared<Buff>(source, target, duration,
                                          effects.value_or(std::vector<std::shared_ptr<Effect>>{}), type);
    }
    // The cases break instead of returning their buff so that every kind passes through this call
    // before it is handed out.
    buff->ListenToSource();
    return buff;
}

// Looks at the first nested effect only, and falls back to 1 when there is none or its kind does
// not match. With a first effect of magic damage at 0.5, a magic attack of 40 shows as 20, while
// asking for the physical modifier gives 1.
float EffectBuff::NestedDamageModifier(EffectType kind) const {
    if (!effects || effects->empty()) return 1.f;
    const auto& first = effects->front();
    const auto* record = first ? first->GetData().get() : nullptr;
    if (kind == EffectType::PhysicalDamage) {
        if (const auto* physical = dynamic_cast<const PhysicalDamageEffectData*>(record))
            return physical->DamageMod();
    } else if (const auto* magic = dynamic_cast<const MagicDamageEffectData*>(record)) {
        return magic->DamageMod();
    }
    return 1.f;
}

std::int32_t EffectBuff::GetTotalPhysicalAttackModded(IFighterStats* stats) const {
    return ModdedStat(NestedDamageModifier(EffectType::PhysicalDamage), stats, StatType::PhysicalAttack);
}

std::int32_t EffectBuff::GetTotalMagicAttackModded(IFighterStats* stats) const {
    return ModdedStat(NestedDamageModifier(EffectType::MagicDamage), stats, StatType::MagicAttack);
}

// Only the two damage types have a number to fill in; the other types show the record's text as it
// is.
std::string EffectBuff::GetDescription(IFighterStats* stats) {
    if (type == BuffType::MagicDamage) return DescriptionWith(GetTotalMagicAttackModded(stats));
    if (type == BuffType::PhysicalDamage) return DescriptionWith(GetTotalPhysicalAttackModded(stats));
    return Effect::GetDescription(stats);
}

// The number on the icon is the duration, not the size of the change; the arrow in the texture
// shows the direction. Stats other than the four below have no icon.
std::optional<IconData> EffectBuff::GetStatIconData() const {
    const auto& record = static_cast<const BuffEffectData&>(*data);
    if (!record.statModifier) return std::nullopt;
    const auto& modifier = record.statModifier->GetStatModifierType();
    const bool positive = modifier->IsPositive();
    const char* texture = nullptr;
    switch (modifier->Stat()) {
        case StatType::PhysicalAttack:
            texture = positive ? "abilityIcons_physAttackUp" : "abilityIcons_physAttackDown";
            break;
        case StatType::PhysicalDefense:
            // The texture names do not follow one pattern (physDefUp but physDefenseDown), so they
            // are spelled out rather than put together from parts.
            texture = positive ? "abilityIcons_physDefUp" : "abilityIcons_physDefenseDown";
            break;
        case StatType::MagicAttack:
            texture = positive ? "abilityIcons_magicAttackUp" : "abilityIcons_magicAttackDown";
            break;
        case StatType::MagicDefense:
            texture = positive ? "abilityIcons_magicDefUp" : "abilityIcons_magicDefDown";
            break;
        default:
            return std::nullopt;
    }
    return Icon(texture, duration);
}

std::optional<IconData> EffectBuff::GetIconData(IFighterStats*) {
    switch (type) {
        case BuffType::MagicDamage:
        case BuffType::PhysicalDamage:
            return Icon("abilityIcons_dot", duration);
        case BuffType::Stun:
            return Icon("abilityIcons_stun", duration);
        case BuffType::Taunt:
            return Icon("abilityIcons_taunt", duration);
        case BuffType::Heal:
            return Icon("abilityIcons_heal", duration);
        case BuffType::Stat:
            return GetStatIconData();
        case BuffType::DamageMod:
            // A missing modifier counts as not positive and shows the down icon.
            return Icon(damageModifier && damageModifier->IsPositive() ? "abilityIcons_dmgModUp"
                                                                       : "abilityIcons_dmgModDown",
                        duration);
        default:
            return std::nullopt;
    }
}

// ---- Conditional ----

void EffectConditional::SetUpFromData(int depth) {
    const auto& record = RecordAs<ConditionalEffectData>(data, "conditional");
    // A record without a condition gets a default one, so the member is set whenever the setup has
    // run.
    condition.emplace(record.condition ? *record.condition : BuffConditionData{});
    onSuccessEffect = MakeEffect(record.onSuccessEffect, parent, depth + 1);
}

void EffectConditional::ExecuteEffect(Battle& battle, IAbilitySource* source, AbstractFighter& target) {
    // The nested effect is run through ExecuteEffect, not Apply, so the ability is not logged a
    // second time. With no nested effect, a met condition does nothing.
    if (condition && condition->IsConditionMet(target) && onSuccessEffect) {
        onSuccessEffect->ExecuteEffect(battle, source, target);
    }
}

// The conditional's own text is used as written; the nested effect fills in the numbers of its own
// part.
std::string EffectConditional::GetDescription(IFighterStats* stats) {
    return Effect::GetDescription(stats) + " " +
           (onSuccessEffect ? onSuccessEffect->GetDescription(stats) : "");
}

std::optional<IconData> EffectConditional::GetIconData(IFighterStats* stats) {
    return onSuccessEffect ? onSuccessEffect->GetIconData(stats) : std::nullopt;
}

}  // namespace corvel
