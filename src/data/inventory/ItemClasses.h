#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/inventory/AbstractItem.h"
#include "data/items/ItemContentRecords.h"
#include "data/items/ItemStateData.h"

namespace corvel {

// The item classes of the kinds that add little or nothing to the common item.

class CurrencyItem final : public AbstractItem<CurrencyContentData, ItemStateData> {
public:
    std::string_view ClassName() const override { return "CurrencyItem"; }
};

class ShardItem final : public AbstractItem<corvel::ItemContentData, ItemStateData> {
public:
    std::string_view ClassName() const override { return "ShardItem"; }
};

class SealItem final : public AbstractItem<corvel::ItemContentData, ItemStateData> {
public:
    std::string_view ClassName() const override { return "SealItem"; }
};

class AllyExperienceItem final : public AbstractItem<AllyExperienceContentData, ItemStateData> {
public:
    std::string_view ClassName() const override { return "AllyExperienceItem"; }
};

/// Equipment, with the ids of the heroes and allies that wear its copies.
class EquipmentItem final : public AbstractItem<EquipmentContentData, EquipmentStateData> {
public:
    std::string_view ClassName() const override { return "EquipmentItem"; }
    void SetData(const EquipmentStateData& data) override;

    /// One id per equipped copy.
    const std::vector<std::string>& EquippedIDs() const { return equippedIDs; }
    std::int64_t QuantityUnequipped() const;
    /// The content's rating at level 0; 0 when the codex lacks the equipment.
    std::int64_t PowerLevel() const;

private:
    std::vector<std::string> equippedIDs;
};

class FormationItem final : public AbstractItem<FormationContentData, FormationStateData> {
public:
    std::string_view ClassName() const override { return "FormationItem"; }
    /// True while the formation is committed to a live instance.
    bool IsLocked() const;
};

/// A resource that refills on a fixed grid of periods counted from the epoch, up to a maximum that grows
/// with the hero's level.
class ResourceItem final : public AbstractItem<ResourceContentData, ResourceStateData> {
public:
    std::string_view ClassName() const override { return "ResourceItem"; }
    std::int64_t Quantity() const override { return CurrentQuantity(); }

    /// The base maximum plus the per-level amount for each hero level above 1, in 32-bit arithmetic.
    std::int64_t CalcMaxQuantity() const;
    /// The stored quantity plus what the periods since the last update gave, at most the maximum. A stored
    /// quantity above the maximum reads as the maximum.
    std::int64_t CurrentQuantity() const;
};

/// An instance consumable: counted by its non-expiring quantity, with units above the limit that expire.
class InstanceConsumableItem final
    : public AbstractItem<InstanceConsumableContentData, InstanceConsumableStateData> {
public:
    std::string_view ClassName() const override { return "InstanceConsumableItem"; }
    std::int64_t Quantity() const override { return OwnState().nonExpiringQuantity; }
    void SetData(const InstanceConsumableStateData& data) override;
    std::string ToString() const override;

    /// The unexpired units above the limit.
    std::int64_t OverflowQuantity();
    /// Their expiry times, in record order.
    const std::vector<DateTime>& Overflow();
    /// Keeps the overflow entries that expire at or after the current server time.
    void UpdateQuantity();

private:
    std::vector<DateTime> clientSideQuantityOverflows;
};

class PlayerConsumableItem final : public AbstractItem<PlayerConsumableContentData, ItemStateData> {
public:
    std::string_view ClassName() const override { return "PlayerConsumableItem"; }
    /// True while one is held and the resource it refills is held and below its maximum.
    bool CanUse() const;
};

}  // namespace corvel
