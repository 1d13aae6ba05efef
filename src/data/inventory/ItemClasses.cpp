/*
 * Holds the rules by which item kinds go beyond a stored quantity: refill over time, units that
 * expire, copies that are worn, and the text form of an item. Amounts that depend on time are
 * worked out on reading from the stored record and the server clock, and the record itself is not
 * changed. The resource maximum and the check for using a consumable also read the current player
 * state, so their answers can change without an update to the item.
 */
#include "data/inventory/ItemClasses.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "data/PlayerState.h"
#include "data/formulas/Numbers.h"
#include "data/formulas/PowerLevel.h"
#include "data/time/ServerTime.h"

namespace corvel {
namespace {

std::int64_t MillisecondsSinceEpoch(DateTime date) {
    return (date.Ticks() - DateTime::UNIX_EPOCH_TICKS) / DateTime::TICKS_PER_MILLISECOND;
}

}  // namespace

std::string FormatDate(DateTime date) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", date.Year(), date.Month(), date.Day(),
                       date.Hour(), date.Minute(), date.Second());
}

std::string Item::ToString() const {
    return fmt::format("{} : ItemID={}, Qty={}, CreatedAt={}", ClassName(),
                       ItemRef().itemID.value_or(std::string()), Quantity(), FormatDate(DateAdded()));
}

void EquipmentItem::SetData(const EquipmentStateData& data) {
    // A record without the list counts as no copies worn.
    equippedIDs = data.equippedIDs.value_or(std::vector<std::string>());
    AbstractItem::SetData(data);
}

std::int64_t EquipmentItem::QuantityUnequipped() const {
    return Quantity() - static_cast<std::int64_t>(equippedIDs.size());
}

bool FormationItem::IsLocked() const {
    return OwnState().instanceLock && OwnState().instanceLock->isValid();
}

std::int64_t ResourceItem::CalcMaxQuantity() const {
    const auto content = ItemContentData();
    // With a maximum of 0, CurrentQuantity also reads 0 for any stored amount of 0 or more.
    if (!content) return 0;
    const auto levelsAboveFirst = WrappingAdd32(PlayerState::Current().character.Level(), -1);
    // With a base of 100 and 5 per level, a level 10 hero gets 100 + 5 * 9 = 145.
    return WrappingAdd32(content->maxQuantityBase,
                         WrappingMultiply32(content->maxQuantityAddPerLevel, levelsAboveFirst));
}

std::int64_t ResourceItem::CurrentQuantity() const {
    const auto maximum = CalcMaxQuantity();
    const auto stored = OwnState().quantity;
    if (stored >= maximum) return maximum;
    const auto content = ItemContentData();
    if (!content || content->regenTimeSeconds == 0) return stored;
    // Multiplied in 32 bits as the server does; a period that wraps to nothing or below regenerates nothing.
    const std::int64_t period = WrappingMultiply32(content->regenTimeSeconds, 1000);
    if (period <= 0) return stored;
    const auto lastUpdate = MillisecondsSinceEpoch(OwnState().lastUpdateDate);
    // Steps count grid lines crossed, not time since the update. With a period of 300000 ms, an
    // update at 700000 starts from 600000, so at 1250000 two steps have passed, though only 550000
    // ms went by.
    const auto periodStart = lastUpdate - lastUpdate % period;
    const auto steps = (MillisecondsSinceEpoch(ServerTime::Now()) - periodStart) / period;
    std::int64_t gained = 0;
    if (__builtin_mul_overflow(steps, static_cast<std::int64_t>(content->regenAmount), &gained))
        return maximum;
    std::int64_t total = 0;
    // The sum can leave the 64-bit range either way: upwards means full, downwards keeps the
    // stored amount.
    if (__builtin_add_overflow(stored, gained, &total)) return gained > 0 ? maximum : stored;
    return std::min(maximum, total);
}

void InstanceConsumableItem::SetData(const InstanceConsumableStateData& data) {
    // The record goes in first because UpdateQuantity filters the overflow of the stored state;
    // the other way round it would filter the old one.
    AbstractItem::SetData(data);
    UpdateQuantity();
}

void InstanceConsumableItem::UpdateQuantity() {
    clientSideQuantityOverflows.clear();
    const auto& overflow = OwnState().quantityOverflow;
    if (!overflow) return;
    // Read once, so that all entries are judged against the same moment.
    const auto now = ServerTime::Now();
    for (const auto& expiry : *overflow)
        if (expiry >= now) clientSideQuantityOverflows.push_back(expiry);
}

std::int64_t InstanceConsumableItem::OverflowQuantity() {
    UpdateQuantity();
    return static_cast<std::int64_t>(clientSideQuantityOverflows.size());
}

const std::vector<DateTime>& InstanceConsumableItem::Overflow() {
    UpdateQuantity();
    // The caller gets the member itself, which the next refresh or SetData rewrites.
    return clientSideQuantityOverflows;
}

std::string InstanceConsumableItem::ToString() const {
    std::vector<std::string> expirations;
    // Being const, this prints the list as last filtered, without a refresh.
    for (const auto& expiry : clientSideQuantityOverflows) expirations.push_back(FormatDate(expiry));
    return fmt::format("{}, Overflow={}, Expirations:[{}]", Item::ToString(),
                       clientSideQuantityOverflows.size(), fmt::join(expirations, ", "));
}

bool PlayerConsumableItem::CanUse() const {
    if (Quantity() == 0) return false;
    const auto content = ItemContentData();
    if (!content) return false;
    const auto resource = PlayerState::Current().inventory.GetItem<ResourceItem>(content->resourceType);
    // CurrentQuantity never exceeds the maximum, so being unequal means there is room to refill.
    return resource && resource->CurrentQuantity() != resource->CalcMaxQuantity();
}

std::int64_t EquipmentItem::PowerLevel() const {
    const auto content = ItemContentData();
    return content ? corvel::PowerLevel::CalculateBasePowerLevelForEquipment(*content, 0) : 0;
}

}  // namespace corvel
