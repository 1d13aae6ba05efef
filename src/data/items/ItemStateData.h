#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/Stats.h"
#include "data/items/ItemContentRef.h"
#include "data/world/InstanceRef.h"
#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// The server's state of one of the player's items: how many, since when, and which item. Each kind with
/// more to say derives from it, and all travel tagged with their class name.
class ItemStateData {
public:
    ItemStateData() = default;
    ItemStateData(ItemContentRef ref, DateTime added, std::int64_t quantity)
        : quantity(quantity), dateAdded(added), itemRef(std::move(ref)) {}
    ItemStateData(const ItemStateData&) = default;
    // Declared, since the virtual destructor would leave a state only copied where it could be moved.
    ItemStateData(ItemStateData&&) noexcept = default;
    ItemStateData& operator=(const ItemStateData&) = default;
    ItemStateData& operator=(ItemStateData&&) noexcept = default;
    virtual ~ItemStateData() = default;

    virtual void Describe(engine::Fields& fields);
    /// A deep copy of the whole record, of its own class.
    virtual std::shared_ptr<ItemStateData> Clone() const { return std::make_shared<ItemStateData>(*this); }

    std::int64_t quantity = 0;
    DateTime dateAdded;
    /// None when the server sent no reference; such a state gives no item.
    std::optional<ItemContentRef> itemRef;
};

/// The live instance that a formation or an ally is committed to.
struct FormationInstanceLock {
    std::optional<InstanceRef> instanceRef;
    std::string instanceContentID;

    void Describe(engine::Fields& fields);

    /// A reference with a server id and a content id.
    bool isValid() const;
    /// The shown name of the instance, or "Unknown Instance".
    std::string getInstanceDisplayName() const;
    /// The territory of the instance, "Guild Instances" for guild ones, or "Unknown Territory".
    std::string getInstanceTerritoryName() const;
};

template <class Derived>
class ItemStateKind : public ItemStateData {
public:
    using ItemStateData::ItemStateData;
    std::shared_ptr<ItemStateData> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

class AllyStateData final : public ItemStateKind<AllyStateData> {
public:
    void Describe(engine::Fields& fields) override;

    std::int32_t shardRank = 0;
    std::int32_t trainingRank = 0;
    std::string allyID;
    std::int32_t level = 0;
    /// Experience within the current level.
    std::int32_t experience = 0;
    std::vector<std::string> abilities;
    EquippableSlots equipmentSlots;
    /// The server's figure.
    std::int64_t powerLevel = 0;
    std::optional<FormationInstanceLock> instanceLock;
};

class EquipmentStateData final : public ItemStateKind<EquipmentStateData> {
public:
    using ItemStateKind::ItemStateKind;
    void Describe(engine::Fields& fields) override;

    /// The ids that the copies of this equipment are equipped on, one per copy.
    std::optional<std::vector<std::string>> equippedIDs;
};

class FormationStateData final : public ItemStateKind<FormationStateData> {
public:
    void Describe(engine::Fields& fields) override;

    bool favorite = false;
    std::vector<std::string> allies;
    std::optional<FormationInstanceLock> instanceLock;
};

class InstanceConsumableStateData final : public ItemStateKind<InstanceConsumableStateData> {
public:
    InstanceConsumableStateData() = default;
    /// The base quantity stays 0: an instance consumable counts by its non-expiring quantity.
    InstanceConsumableStateData(std::string itemID, DateTime added, std::int64_t nonExpiring,
                                std::optional<std::vector<DateTime>> overflow);
    void Describe(engine::Fields& fields) override;

    std::int64_t nonExpiringQuantity = 0;
    /// One expiry time for each unit held above the limit.
    std::optional<std::vector<DateTime>> quantityOverflow;
};

class ResourceStateData final : public ItemStateKind<ResourceStateData> {
public:
    void Describe(engine::Fields& fields) override;

    /// When the server last set the quantity; regeneration counts from it.
    DateTime lastUpdateDate;
    std::int32_t playerLevel = 0;
};

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::ItemStateData> {
    static std::string Tag(const corvel::ItemStateData& state);
    static std::shared_ptr<corvel::ItemStateData> Make(std::string_view tag);
};
