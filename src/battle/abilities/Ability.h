#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/targeting/Targeting.h"
#include "data/battle/AbilityRecords.h"
#include "engine/core/Event.h"

namespace corvel {

class Battle;
class Effect;
class EffectMove;
class IAbilitySource;
class IFighterStats;
class ShapeTargeting;

class Ability;

/// Marks an ability whose use takes no action, so that its user's view skips the attack. No kind of
/// ability carries it yet.
class INoActionAbility {
public:
    virtual ~INoActionAbility() = default;
};

/// A part of an ability: aims effects at targets, or moves fighters on the board.
class IAbilityComponent {
public:
    virtual ~IAbilityComponent() = default;
    virtual corvel::Ability* Parent() const = 0;
    virtual void SetParent(corvel::Ability* ability) = 0;
    virtual std::string Description() = 0;
    virtual ITargeting* Targeting() const = 0;
    virtual corvel::VisualTarget VisualTarget() const = 0;
    virtual std::string GetDescription(IFighterStats* stats) = 0;
    virtual void Apply(Battle& battle, IAbilitySource* source, Index2 position) = 0;
    virtual bool IsValidUse(Battle& battle, IAbilitySource* source, Index2 position) = 0;
};

/// Applies its effects, in order, to each target of its targeting, one target at a time.
class TargetedEffects final : public IAbilityComponent {
public:
    explicit TargetedEffects(corvel::Ability* parent) : parent(parent) {}
    void SetData(std::shared_ptr<TargetedEffectsData> record);
    const std::shared_ptr<TargetedEffectsData>& GetData() const { return data; }

    corvel::Ability* Parent() const override { return parent; }
    void SetParent(corvel::Ability* ability) override { parent = ability; }
    std::string Description() override;
    ITargeting* Targeting() const override { return targeting.get(); }
    corvel::VisualTarget VisualTarget() const override { return visualTarget; }
    std::string GetDescription(IFighterStats* stats) override;
    void Apply(Battle& battle, IAbilitySource* source, Index2 position) override;
    bool IsValidUse(Battle& battle, IAbilitySource* source, Index2 position) override;

    std::vector<std::shared_ptr<Effect>> effects;
    /// The cells of the enemies hit by the last application, after its effects.
    std::vector<Index2> EnemyPositions;

private:
    corvel::Ability* parent;
    std::shared_ptr<TargetedEffectsData> data;
    std::unique_ptr<ITargeting> targeting;
    corvel::VisualTarget visualTarget = corvel::VisualTarget::None;
};

/// Pushes or pulls the enemies under its shape.
class MovementComponent final : public IAbilityComponent {
public:
    explicit MovementComponent(corvel::Ability* parent) : parent(parent) {}
    void SetData(std::shared_ptr<MovementComponentData> record);
    const std::shared_ptr<MovementComponentData>& GetData() const { return data; }

    corvel::Ability* Parent() const override { return parent; }
    void SetParent(corvel::Ability* ability) override { parent = ability; }
    std::string Description() override;
    ITargeting* Targeting() const override;
    corvel::VisualTarget VisualTarget() const override { return visualTarget; }
    std::string GetDescription(IFighterStats* stats) override;
    void Apply(Battle& battle, IAbilitySource* source, Index2 position) override;
    bool IsValidUse(Battle& battle, IAbilitySource* source, Index2 position) override;
    const std::shared_ptr<EffectMove>& Effect() const { return effect; }

private:
    std::vector<AbstractFighter*> TargetsAt(Battle& battle, IAbilitySource* source, Index2 position);

    corvel::Ability* parent;
    std::shared_ptr<MovementComponentData> data;
    std::unique_ptr<ShapeTargeting> targeting;
    std::shared_ptr<EffectMove> effect;
    corvel::VisualTarget visualTarget = corvel::VisualTarget::None;
};

/// The one thing a combatant does in a turn: its components in order, with a cooldown.
class Ability : public std::enable_shared_from_this<Ability> {
public:
    Ability(IAbilitySource* source, bool isPlayerAbility);
    Ability(IAbilitySource* source, std::shared_ptr<AbilityContentData> data, bool isPlayerAbility);
    virtual ~Ability() = default;
    Ability(const Ability&) = delete;
    Ability& operator=(const Ability&) = delete;

    engine::Event<Ability*> OnUseEvent;
    engine::Event<Ability*> OnCooldownChanged;

    virtual void SetData(std::shared_ptr<AbilityContentData> record);
    const std::shared_ptr<AbilityContentData>& GetData() const { return data; }
    virtual std::string ID() const { return data->abilityID; }
    virtual std::string DisplayName() const { return data->displayName; }
    std::int32_t CoolDownMax() const { return data->coolDown; }
    std::int32_t CoolDownRemaining() const { return remaining; }
    void SetCoolDownRemaining(std::int32_t value);
    void SetStartingCoolDown(std::int32_t value);
    bool IsUsable() const { return remaining == 0; }

    IAbilitySource* Source() const { return source; }
    bool IsPlayerAbility() const { return isPlayerAbility; }
    const std::vector<std::shared_ptr<IAbilityComponent>>& Components() const { return abilityComponents; }

    bool IsValidUse(Battle& battle, IAbilitySource* user, Index2 position);
    /// Applies every component and returns the distinct cells of the enemies hit.
    std::vector<Index2> Use(Battle& battle, IAbilitySource* user, Index2 position);

    std::string Description();
    std::string Description(IFighterStats* stats);
    std::shared_ptr<Shape> GetShape() const;
    /// What an icon of the ability draws: the first board shape among the components' shape targetings
    /// (with the moves of that component when it moves fighters), or else the first shape icon that a
    /// targeting offers for an ally or an enemy; all empty when nothing fits.
    struct IconInfo {
        std::shared_ptr<Shape> shape;
        std::optional<std::vector<MoveIndex2>> moves;
        std::optional<ShapeIconData> shapeIconData;
    };
    IconInfo FindAbilityInfoForIcon(bool isAlly) const;
    std::string ToString();

    std::vector<std::shared_ptr<IAbilityComponent>> abilityComponents;

protected:
    std::shared_ptr<AbilityContentData> data;
    std::int32_t remaining = 0;
    IAbilitySource* source;
    bool isPlayerAbility;
};

/// Makes the component of a record for its ability; none for a record of no known kind.
std::shared_ptr<IAbilityComponent> MakeComponent(const std::shared_ptr<IAbilityComponentData>& record,
                                                 Ability& ability);

/// Adds the particle effects that the abilities' targeting shows, in ability order, repeats and all.
void AddTargetingEffects(const std::vector<std::shared_ptr<Ability>>& abilities,
                         std::vector<std::string>& ids);

}  // namespace corvel
