/*
 * Declares ability content as a tree of records held by shared pointers. An AbilityContentData
 * lists components; a targeted component pairs one targeting record with a list of effects, and
 * buff and conditional effects can hold further effects below them. Modifiers, effects, targeting
 * and components each have an abstract base whose TypeTag names the concrete kind. The
 * PolymorphicTags specialisations at the end join those tags to factories, so that a pointer to a
 * base can be stored and rebuilt as the right kind. Describe names the fields of a record under
 * their JSON keys.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/Index2.h"
#include "data/battle/Shape.h"
#include "data/battle/Stats.h"
#include "data/items/ItemQtyRef.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"

// The content records of abilities: an ability holds components; a component aims effects at targets or
// moves fighters on the board. The battle turns each record into its battle object; these records only
// carry content and are never changed after reading, except the lazily built stat modifier.

namespace corvel {

// This and the next four enumerations are registered to travel by name, so the spelling of an
// enumerator matters to content, while its number matters to code that casts it.
CORVEL_ENUM(EffectType, std::int32_t, None = 0, Heal = 1, Move = 2, MagicDamage = 3, PhysicalDamage = 4,
            Buff = 5)
CORVEL_ENUM(BuffType, std::int32_t, Undefined = 0, Stun = 1, Taunt = 2, Heal = 3, Stat = 4, MagicDamage = 5,
            PhysicalDamage = 6, DamageMod = 7, VsX = 8)
CORVEL_ENUM(VisualTarget, std::int32_t, None = 0, Tiles = 1, Targets = 2, Pivot = 3, Screen = 4)
CORVEL_ENUM(DamageModType, std::int32_t, Attacker = 0, Defender = 1)
CORVEL_ENUM(ModifierImplementor, std::int32_t, MultiplyStatModifier = 0, AddStatModifier = 1)
/// Declared as flags; travels in JSON as its number.
CORVEL_ENUM(TeamTargetType, std::int32_t, None = 0, Opponent = 1, Own = 2)

// ---- Stat and damage modifiers ----

/// A buff's change to one stat while it lasts. Tagged in JSON by kind; its fields are not written.
class AbstractStatModifier {
public:
    // Every modifier starts active with its stat and value fixed; no method here changes them
    // later.
    AbstractStatModifier(StatType stat, float value) : stat(stat), value(value) {}
    virtual ~AbstractStatModifier() = default;

    // Must return the same string that PolymorphicTags<AbstractStatModifier>::Make tests for.
    virtual std::string TypeTag() const = 0;
    // Empty on purpose of the format: neither kind overrides it, so only the tag travels.
    virtual void Describe(engine::Fields&) {}

    StatType Stat() const { return stat; }
    float Value() const { return value; }
    bool IsActive() const { return isActive; }
    // There is no way back to active on the same object; Copy gives a fresh active one.
    void Deactivate() { isActive = false; }

    /// A new, active modifier of the same kind, stat and value.
    virtual std::shared_ptr<AbstractStatModifier> Copy() const = 0;
    // Compares value with the one that leaves a stat unchanged, which differs by kind: 0 when
    // adding, 1 when multiplying.
    virtual bool IsPositive() const = 0;
    // Does not look at isActive, so the caller must check IsActive before using the result.
    virtual float Apply(float statValue) const = 0;

protected:
    bool isActive = true;
    StatType stat;
    float value;
};

// Shifts a stat by a fixed amount: value 5 turns 20 into 25, and value -5 turns it into 15. A
// value of exactly 0 does not count as positive.
class AddStatModifier final : public AbstractStatModifier {
public:
    using AbstractStatModifier::AbstractStatModifier;
    std::string TypeTag() const override { return "AddStatModifier"; }
    std::shared_ptr<AbstractStatModifier> Copy() const override;
    bool IsPositive() const override { return value > 0.f; }
    float Apply(float statValue) const override { return value + statValue; }
};

// Scales a stat by a whole factor, not by a bonus on top: 1.5 turns 20 into 30, and 0.5 turns it
// into 10. To raise a stat by half, content must say 1.5.
class MultiplyStatModifier final : public AbstractStatModifier {
public:
    using AbstractStatModifier::AbstractStatModifier;
    std::string TypeTag() const override { return "MultiplyStatModifier"; }
    std::shared_ptr<AbstractStatModifier> Copy() const override;
    // A factor between 0 and 1 shrinks a positive stat, so it is not positive although the number
    // is above 0.
    bool IsPositive() const override { return value > 1.f; }
    float Apply(float statValue) const override { return value * statValue; }
};

/// The record of a buff's stat change.
class StatModifier {
public:
    StatType stat = StatType::None;
    float value = 0;
    // Multiplying is the default kind, so value is taken as a factor unless the record says
    // otherwise.
    ModifierImplementor modType = ModifierImplementor::MultiplyStatModifier;

    void Describe(engine::Fields& fields);

    StatType GetStat() const { return stat; }
    float getValue() const { return value; }
    /// The modifier built from the record, made on the first request and shared afterwards.
    const std::shared_ptr<AbstractStatModifier>& GetStatModifierType() const;
    /// Throws std::logic_error for an implementor other than the two kinds.
    std::shared_ptr<AbstractStatModifier> CreateStatMod() const;

private:
    // Mutable so that the const getter can fill it. All callers of the getter share this object,
    // so a Deactivate through one is seen by the others; CreateStatMod gives a separate one.
    // Copying the record after the first request copies this pointer too.
    mutable std::shared_ptr<AbstractStatModifier> built;
};

/// A change to damage dealt (Attacker) or taken (Defender) for one effect type; 0 changes nothing.
class DamageModifier {
public:
    DamageModifier() = default;
    DamageModifier(DamageModType modType, EffectType effectType, float value)
        : modType(modType), effectType(effectType), value(value) {}

    void Describe(engine::Fields& fields);

    DamageModType ModType() const { return modType; }
    EffectType Effect() const { return effectType; }
    float Value() const { return value; }
    bool IsActive() const { return isActive; }
    void Deactivate() { isActive = false; }
    // Looks only at the sign of value, not at modType. A Defender modifier above 0 is positive
    // here although it concerns damage taken.
    bool IsPositive() const { return value > 0.f; }

private:
    DamageModType modType = DamageModType::Attacker;
    EffectType effectType = EffectType::None;
    float value = 0;
    // Not listed in Describe, so it is state of the running object and not of the content.
    bool isActive = true;
};

// ---- Effects ----

struct MoveIndex2 {
    /// A cell of the move's shape.
    Index2 source;
    /// The move given to a fighter found there.
    Index2 offset;
    void Describe(engine::Fields& fields);
};

// The condition of a ConditionalEffectData: the kind of buff it asks about.
struct BuffConditionData {
    BuffType buffType = BuffType::Undefined;
    void Describe(engine::Fields& fields);
};

/// What an ability does to each target. `description` is a text with one "{0}" placeholder.
class EffectData {
public:
    virtual ~EffectData() = default;
    virtual std::string TypeTag() const = 0;
    // Not pure, so that each kind can call it for the fields that all effects share.
    virtual void Describe(engine::Fields& fields);

    EffectType GetEffectType() const { return type; }
    void SetEffectType(EffectType value) { type = value; }
    const std::string& Description() const { return description; }

    std::shared_ptr<Shape> shape;
    // Separate from TypeTag: the tag decides the C++ class, while this is plain data. No
    // constructor in this header sets it, so an effect built in code stays None until
    // SetEffectType is called or the field is assigned.
    EffectType type = EffectType::None;
    std::string description = "Description";
};

class HealEffectData final : public EffectData {
public:
    std::string TypeTag() const override { return "HealEffectData"; }
    void Describe(engine::Fields& fields) override;
    // A whole number of its own, unlike the float damMod of the two damage effects.
    std::int32_t healAmount = 0;
};

class MagicDamageEffectData final : public EffectData {
public:
    MagicDamageEffectData() = default;
    // Explicit, so a bare float never turns into an effect by accident.
    explicit MagicDamageEffectData(float damMod) : damMod(damMod) {}
    std::string TypeTag() const override { return "MagicDamageEffectData"; }
    void Describe(engine::Fields& fields) override;
    float DamageMod() const { return damMod; }
    float damMod = 0;
};

// Has the same data as the magic kind; the class and its tag keep the two apart.
class PhysicalDamageEffectData final : public EffectData {
public:
    PhysicalDamageEffectData() = default;
    explicit PhysicalDamageEffectData(float damMod) : damMod(damMod) {}
    std::string TypeTag() const override { return "PhysicalDamageEffectData"; }
    void Describe(engine::Fields& fields) override;
    float DamageMod() const { return damMod; }
    float damMod = 0;
};

class MoveEffectData final : public EffectData {
public:
    std::string TypeTag() const override { return "MoveEffectData"; }
    void Describe(engine::Fields& fields) override;
    std::vector<MoveIndex2> moves;
};

class BuffEffectData final : public EffectData {
public:
    BuffEffectData() = default;
    // Takes its arguments in a different order from the members, so check the order at the call.
    // The pointers and the list are taken by value and moved in. The base's shape, type and
    // description keep their defaults.
    BuffEffectData(BuffType buffType, std::int32_t duration,
                   std::optional<std::vector<std::shared_ptr<EffectData>>> effects,
                   std::shared_ptr<DamageModifier> damageModifier, std::shared_ptr<StatModifier> statModifier)
        : duration(duration),
          buffType(buffType),
          statModifier(std::move(statModifier)),
          damageModifier(std::move(damageModifier)),
          effects(std::move(effects)) {}
    std::string TypeTag() const override { return "BuffEffectData"; }
    void Describe(engine::Fields& fields) override;

    std::int32_t duration = 0;
    BuffType buffType = BuffType::Undefined;
    // Null when the buff carries no stat change; the same holds for damageModifier below.
    std::shared_ptr<StatModifier> statModifier;
    std::shared_ptr<DamageModifier> damageModifier;
    /// Absent differs from empty: a buff without nested effects has none.
    std::optional<std::vector<std::shared_ptr<EffectData>>> effects;
};

class ConditionalEffectData final : public EffectData {
public:
    ConditionalEffectData() = default;
    // Stores both pointers as given, without a null check, and leaves the base's fields at their
    // defaults.
    ConditionalEffectData(std::shared_ptr<BuffConditionData> condition, std::shared_ptr<EffectData> onSuccess)
        : condition(std::move(condition)), onSuccessEffect(std::move(onSuccess)) {}
    std::string TypeTag() const override { return "ConditionalEffectData"; }
    void Describe(engine::Fields& fields) override;

    std::shared_ptr<BuffConditionData> condition;
    std::shared_ptr<EffectData> onSuccessEffect;
};

// ---- Targeting ----

/// Whom an ability component reaches. `assetID` names the art of the hit effect.
class ITargetingData {
public:
    virtual ~ITargetingData() = default;
    virtual std::string TypeTag() const = 0;
    // Has a body because SelfTargetingData uses it unchanged and the other kinds add their own
    // fields to it.
    virtual void Describe(engine::Fields& fields);
    const std::optional<std::string>& GetAssetID() const { return assetID; }

    // Optional, so a record without art can be told from one with an empty name.
    std::optional<std::string> assetID;
};

class RandomTargetingData final : public ITargetingData {
public:
    std::string TypeTag() const override { return "RandomTargetingData"; }
    void Describe(engine::Fields& fields) override;
    std::int32_t maxTargets = 1;
    bool allowDuplicateTargets = true;
    // Defaults to the opponents, while TeamTargetingData below defaults to None and has to be
    // given a team.
    TeamTargetType teamTarget = TeamTargetType::Opponent;
};

class SelfTargetingData final : public ITargetingData {
public:
    std::string TypeTag() const override { return "SelfTargetingData"; }
};

class ShapeTargetingData final : public ITargetingData {
public:
    ShapeTargetingData() = default;
    explicit ShapeTargetingData(std::shared_ptr<Shape> shape) : shapeData(std::move(shape)) {}
    std::string TypeTag() const override { return "ShapeTargetingData"; }
    void Describe(engine::Fields& fields) override;
    std::shared_ptr<Shape> shapeData;
};

class TeamTargetingData final : public ITargetingData {
public:
    std::string TypeTag() const override { return "TeamTargetingData"; }
    void Describe(engine::Fields& fields) override;
    TeamTargetType teamTarget = TeamTargetType::None;
};

// ---- Components and abilities ----

class IAbilityComponentData {
public:
    virtual ~IAbilityComponentData() = default;
    virtual std::string TypeTag() const = 0;
    // Pure, unlike in effects and targeting, because the two components have no field in the base
    // to share.
    virtual void Describe(engine::Fields& fields) = 0;
};

class TargetedEffectsData final : public IAbilityComponentData {
public:
    std::string TypeTag() const override { return "TargetedEffectsData"; }
    void Describe(engine::Fields& fields) override;

    std::shared_ptr<ITargetingData> targetingData;
    // Held by base pointer, so one component can mix kinds, such as damage followed by a buff.
    std::vector<std::shared_ptr<EffectData>> effects;
    VisualTarget visualTarget = VisualTarget::None;
};

class MovementComponentData final : public IAbilityComponentData {
public:
    std::string TypeTag() const override { return "MovementComponentData"; }
    void Describe(engine::Fields& fields) override;

    std::shared_ptr<Shape> moveShapeData;
    // The type admits any effect kind, so code that needs the moves must first check that this is
    // a MoveEffectData.
    std::shared_ptr<EffectData> moveEffectData;
    VisualTarget visualTarget = VisualTarget::None;
};

/// An attack of a raid, from raid content.
struct RaidAbilityData {
    std::string abilityID;
    float damageMultiplier = 0;
    std::int32_t cost = 0;
    std::string displayName;
    std::vector<ItemQtyRef> earnedRewards;

    void Describe(engine::Fields& fields);
};

// The defaults give a usable but empty ability: the id "dud", no components and a cooldown of 1.
struct AbilityContentData {
    std::string abilityID = "dud";
    std::string displayName = "AbilityNameHere";
    std::vector<std::shared_ptr<IAbilityComponentData>> abilityComponents;
    std::int32_t coolDown = 1;

    void Describe(engine::Fields& fields);
};

}  // namespace corvel

namespace corvel::engine {

// Tag asks the object through its virtual TypeTag, and Make goes the other way. A new kind in any
// of these four families needs both a TypeTag override and a branch in the family's Make; with
// only the first it can be named but not created.
template <>
struct PolymorphicTags<AbstractStatModifier> {
    static std::string Tag(const AbstractStatModifier& value) { return value.TypeTag(); }
    static std::shared_ptr<AbstractStatModifier> Make(std::string_view tag);
};
template <>
struct PolymorphicTags<EffectData> {
    static std::string Tag(const EffectData& value) { return value.TypeTag(); }
    static std::shared_ptr<EffectData> Make(std::string_view tag);
};
template <>
struct PolymorphicTags<ITargetingData> {
    static std::string Tag(const ITargetingData& value) { return value.TypeTag(); }
    static std::shared_ptr<ITargetingData> Make(std::string_view tag);
};
template <>
struct PolymorphicTags<IAbilityComponentData> {
    static std::string Tag(const IAbilityComponentData& value) { return value.TypeTag(); }
    static std::shared_ptr<IAbilityComponentData> Make(std::string_view tag);
};

}  // namespace corvel::engine
