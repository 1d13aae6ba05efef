#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "foundation/util/DateTime.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class Item;
class InstanceConsumableItem;

/// Every unit of an instance consumable held above its limit, each with its own count-down to when it
/// expires.
class ItemOverflowWindowAsset final : public WindowUIAsset<ItemOverflowWindowAsset> {
public:
    static constexpr const char* SCENE = "ItemOverflow";

    static std::shared_ptr<ItemOverflowWindowAsset> CreateAndShowInScene() { return Show(); }
};

/// One unit held above the limit, and when it ends.
struct ItemExpirationPair {
    std::shared_ptr<InstanceConsumableItem> item;
    DateTime expiration;
};

/// One overflow entry: the item's name and icon and "Expires: 1h 5m 3s", counted down each second of
/// server time. The row removes itself when its time is up.
class ItemOverflowListItem final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(std::shared_ptr<InstanceConsumableItem> item, DateTime expiration);

private:
    void Countdown();

    engine::Widget<engine::Text> itemNameText{this, "Name"};
    engine::Widget<engine::Text> expirationText{this, "Expires"};
    engine::Widget<engine::Image> itemIcon{this, "Card/Icon"};
    std::shared_ptr<InstanceConsumableItem> item;
    DateTime expiration;
};

class ItemOverflowWindow final : public UIAssetRoot<ItemOverflowWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

    /// Every overflow entry of the held instance consumables, soonest first; entries that end together keep
    /// the order of their items and of each item's list.
    static std::vector<ItemExpirationPair> EntriesOf(
        const std::vector<std::shared_ptr<InstanceConsumableItem>>& overflowItems);

protected:
    void OnSetup() override;

private:
    void ItemUpdated(const std::shared_ptr<Item>& item);
    void BuildList();
    void RebuildRows();

    engine::Widget<engine::RowList> rows{this, "Rows"};
    std::vector<std::shared_ptr<InstanceConsumableItem>> overflowItems;
    std::vector<ItemExpirationPair> itemsWithExpiration;
};

}  // namespace corvel
