/*
 * Gives the ability records their JSON field lists and turns type tags back into objects. Each
 * Describe hands its members to engine::Fields under fixed keys, and kinds with a shared base also
 * call the base's Describe. Where a member is a pointer to a base class, the matching
 * PolymorphicTags Make first creates an empty object of the tagged kind, whose own Describe then
 * names the fields to fill. StatModifier goes one step further and builds the modifier object that
 * its record stands for.
 */
#include "data/battle/AbilityRecords.h"

#include <stdexcept>

namespace corvel {

namespace {

/// TeamTargetType travels as its number, unlike the other enumerations.
void DescribeTeamTarget(engine::Fields& fields, TeamTargetType& teamTarget) {
    // The cast hands over the enum's own storage as an int32_t, so Fields treats it as a plain
    // number: Opponent travels as 1. It relies on TeamTargetType keeping std::int32_t as its
    // underlying type.
    fields("teamTarget", reinterpret_cast<std::int32_t&>(teamTarget));
}

}  // namespace

// Only stat and value are passed on. isActive starts as true in the new object, so copying a
// deactivated modifier gives an active one.
std::shared_ptr<AbstractStatModifier> AddStatModifier::Copy() const {
    return std::make_shared<AddStatModifier>(stat, value);
}

std::shared_ptr<AbstractStatModifier> MultiplyStatModifier::Copy() const {
    return std::make_shared<MultiplyStatModifier>(stat, value);
}

// The built modifier is not a field, so filling the record again does not reset it. Fill the
// record before the first GetStatModifierType call.
void StatModifier::Describe(engine::Fields& fields) {
    fields("stat", stat);
    fields("value", value);
    fields("type", modType);
}

const std::shared_ptr<AbstractStatModifier>& StatModifier::GetStatModifierType() const {
    // If CreateStatMod throws, built stays null and the next request tries again.
    if (!built) built = CreateStatMod();
    return built;
}

std::shared_ptr<AbstractStatModifier> StatModifier::CreateStatMod() const {
    switch (modType) {
        case ModifierImplementor::AddStatModifier:
            return std::make_shared<AddStatModifier>(stat, value);
        case ModifierImplementor::MultiplyStatModifier:
            return std::make_shared<MultiplyStatModifier>(stat, value);
    }
    // Reached only when modType holds a number that matches neither enumerator.
    throw std::logic_error("Modifier Type " + engine::EnumName(modType) + " has not been set up yet.");
}

void DamageModifier::Describe(engine::Fields& fields) {
    fields("modType", modType);
    fields("effectType", effectType);
    fields("value", value);
}

void MoveIndex2::Describe(engine::Fields& fields) {
    fields("source", source);
    fields("offset", offset);
}

void BuffConditionData::Describe(engine::Fields& fields) {
    fields("buffType", buffType);
}

// Effect kinds call this before listing their own fields, so the shared three come first.
void EffectData::Describe(engine::Fields& fields) {
    fields("shape", shape);
    fields("type", type);
    fields("description", description);
}

void HealEffectData::Describe(engine::Fields& fields) {
    EffectData::Describe(fields);
    fields("healAmount", healAmount);
}

void MagicDamageEffectData::Describe(engine::Fields& fields) {
    EffectData::Describe(fields);
    fields("damMod", damMod);
}

void PhysicalDamageEffectData::Describe(engine::Fields& fields) {
    EffectData::Describe(fields);
    fields("damMod", damMod);
}

void MoveEffectData::Describe(engine::Fields& fields) {
    EffectData::Describe(fields);
    fields("moves", moves);
}

void BuffEffectData::Describe(engine::Fields& fields) {
    EffectData::Describe(fields);
    fields("duration", duration);
    fields("buffType", buffType);
    // The keys statMod and damageMod are shorter than the member names; content uses the keys.
    fields("statMod", statModifier);
    fields("damageMod", damageModifier);
    fields("effects", effects);
}

void ConditionalEffectData::Describe(engine::Fields& fields) {
    EffectData::Describe(fields);
    fields("condition", condition);
    // The nested effect is held by its base type, so its tag picks the kind, and it may itself be
    // a buff or another conditional effect.
    fields("onSuccessEffect", onSuccessEffect);
}

// Targeting kinds call this after their own fields, the reverse of the order used for effects.
void ITargetingData::Describe(engine::Fields& fields) {
    fields("assetID", assetID);
}

void RandomTargetingData::Describe(engine::Fields& fields) {
    fields("maxTargets", maxTargets);
    fields("allowDuplicateTargets", allowDuplicateTargets);
    DescribeTeamTarget(fields, teamTarget);
    ITargetingData::Describe(fields);
}

void ShapeTargetingData::Describe(engine::Fields& fields) {
    fields("shapeData", shapeData);
    ITargetingData::Describe(fields);
}

void TeamTargetingData::Describe(engine::Fields& fields) {
    DescribeTeamTarget(fields, teamTarget);
    ITargetingData::Describe(fields);
}

void TargetedEffectsData::Describe(engine::Fields& fields) {
    fields("targetingData", targetingData);
    fields("effects", effects);
    fields("visualTarget", visualTarget);
}

void MovementComponentData::Describe(engine::Fields& fields) {
    fields("moveShapeData", moveShapeData);
    fields("moveEffectData", moveEffectData);
    fields("visualTarget", visualTarget);
}

void RaidAbilityData::Describe(engine::Fields& fields) {
    fields("abilityID", abilityID);
    fields("damageMultiplier", damageMultiplier);
    fields("cost", cost);
    fields("displayName", displayName);
    fields("earnedRewards", earnedRewards);
}

void AbilityContentData::Describe(engine::Fields& fields) {
    fields("abilityID", abilityID);
    fields("displayName", displayName);
    // Components of both kinds can be mixed in one list, as each entry is made from its own tag.
    fields("abilityComponents", abilityComponents);
    fields("coolDown", coolDown);
}

}  // namespace corvel

namespace corvel::engine {

// None and 0 are placeholders the constructor needs. These classes list no fields, so a modifier
// made from a tag keeps them: on a stat of 50, Apply then gives 50 for the adding kind and 0 for
// the multiplying kind.
std::shared_ptr<AbstractStatModifier> PolymorphicTags<AbstractStatModifier>::Make(std::string_view tag) {
    if (tag == "AddStatModifier") return std::make_shared<AddStatModifier>(StatType::None, 0.f);
    if (tag == "MultiplyStatModifier") return std::make_shared<MultiplyStatModifier>(StatType::None, 0.f);
    return nullptr;
}

// Each string must equal what that class returns from TypeTag, or a written effect could not be
// made again. An unknown tag gives null, and the caller has to deal with it.
std::shared_ptr<EffectData> PolymorphicTags<EffectData>::Make(std::string_view tag) {
    if (tag == "HealEffectData") return std::make_shared<HealEffectData>();
    if (tag == "MagicDamageEffectData") return std::make_shared<MagicDamageEffectData>();
    if (tag == "PhysicalDamageEffectData") return std::make_shared<PhysicalDamageEffectData>();
    if (tag == "MoveEffectData") return std::make_shared<MoveEffectData>();
    if (tag == "BuffEffectData") return std::make_shared<BuffEffectData>();
    if (tag == "ConditionalEffectData") return std::make_shared<ConditionalEffectData>();
    return nullptr;
}

std::shared_ptr<ITargetingData> PolymorphicTags<ITargetingData>::Make(std::string_view tag) {
    if (tag == "RandomTargetingData") return std::make_shared<RandomTargetingData>();
    // This kind has no Describe of its own, so assetID is its only field.
    if (tag == "SelfTargetingData") return std::make_shared<SelfTargetingData>();
    if (tag == "ShapeTargetingData") return std::make_shared<ShapeTargetingData>();
    if (tag == "TeamTargetingData") return std::make_shared<TeamTargetingData>();
    return nullptr;
}

std::shared_ptr<IAbilityComponentData> PolymorphicTags<IAbilityComponentData>::Make(std::string_view tag) {
    if (tag == "TargetedEffectsData") return std::make_shared<TargetedEffectsData>();
    if (tag == "MovementComponentData") return std::make_shared<MovementComponentData>();
    return nullptr;
}

}  // namespace corvel::engine
