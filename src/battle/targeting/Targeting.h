#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/targeting/FighterSequence.h"
#include "data/battle/AbilityRecords.h"
#include "data/battle/Index2.h"

namespace corvel {

class AbstractFighter;
class Battle;
class IAbilitySource;

/// An icon of the shape-icon sheet.
struct ShapeIconData {
    std::string textureName;
};

/// Decides whether an ability component may be aimed at a cell, and which fighters it then reaches.
class ITargeting {
public:
    virtual ~ITargeting() = default;
    virtual bool IsValidUse(Battle& battle, IAbilitySource* source, Index2 position) = 0;
    /// The targets, one at a time. Parameters are copied: the sequence outlives the call.
    virtual FighterSequence GetTargets(Battle& battle, IAbilitySource* source, Index2 position) = 0;
    virtual std::optional<ShapeIconData> GetShapeIconData(bool isAlly) const = 0;
};

/// Every living enemy that a board shape placed at the cell covers.
class ShapeTargeting final : public ITargeting {
public:
    explicit ShapeTargeting(std::shared_ptr<ShapeTargetingData> data);
    bool IsValidUse(Battle& battle, IAbilitySource* source, Index2 position) override;
    FighterSequence GetTargets(Battle& battle, IAbilitySource* source, Index2 position) override;
    std::optional<ShapeIconData> GetShapeIconData(bool) const override { return std::nullopt; }
    const std::shared_ptr<Shape>& GetShapeData() const { return data->shapeData; }
    const std::shared_ptr<ShapeTargetingData>& GetData() const { return data; }

private:
    std::shared_ptr<ShapeTargetingData> data;
};

/// One hit per living member of a team, taunters first.
class TeamTargeting final : public ITargeting {
public:
    explicit TeamTargeting(std::shared_ptr<TeamTargetingData> data) : data(std::move(data)) {}
    bool IsValidUse(Battle&, IAbilitySource*, Index2) override { return true; }
    FighterSequence GetTargets(Battle& battle, IAbilitySource* source, Index2 position) override;
    std::optional<ShapeIconData> GetShapeIconData(bool isAlly) const override;
    const std::shared_ptr<TeamTargetingData>& GetData() const { return data; }

    /// The allies when Own matches whether the source is an ally fighter, else the enemies.
    static std::vector<AbstractFighter*> GetTargetedTeam(Battle& battle, IAbilitySource* source,
                                                         TeamTargetType type);
    /// The living members (only the taunters of an opposing team when any taunts), shuffled.
    static std::vector<AbstractFighter*> GetValidTargets(Battle& battle, IAbilitySource* source,
                                                         TeamTargetType type);
    static int GetNumberOfLiveTargets(Battle& battle, IAbilitySource* source, TeamTargetType type);

private:
    std::shared_ptr<TeamTargetingData> data;
};

/// Random members of a team, with or without repeats.
class RandomTargeting final : public ITargeting {
public:
    /// The server bounds a loop with the number of targets; more than this is refused.
    static constexpr std::int32_t MAX_TARGETS = 1000;

    explicit RandomTargeting(std::shared_ptr<RandomTargetingData> data);
    bool IsValidUse(Battle&, IAbilitySource*, Index2) override { return true; }
    FighterSequence GetTargets(Battle& battle, IAbilitySource* source, Index2 position) override;
    std::optional<ShapeIconData> GetShapeIconData(bool isAlly) const override;
    const std::shared_ptr<RandomTargetingData>& GetData() const { return data; }

private:
    std::shared_ptr<RandomTargetingData> data;
};

/// The user itself, when it stands on the board.
class SelfTargeting final : public ITargeting {
public:
    explicit SelfTargeting(std::shared_ptr<SelfTargetingData> data) : data(std::move(data)) {}
    bool IsValidUse(Battle&, IAbilitySource*, Index2) override { return true; }
    FighterSequence GetTargets(Battle& battle, IAbilitySource* source, Index2 position) override;
    std::optional<ShapeIconData> GetShapeIconData(bool) const override { return ShapeIconData{"shapeSelf"}; }

private:
    std::shared_ptr<SelfTargetingData> data;
};

/// The targeting rule of a record; none for a missing record.
std::unique_ptr<ITargeting> MakeTargeting(const std::shared_ptr<ITargetingData>& record);

}  // namespace corvel
