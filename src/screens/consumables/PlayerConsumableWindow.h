#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/items/ItemContentRecords.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "screens/consumables/AbstractConsumableTile.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

class PlayerConsumableItem;

/// The consumables that refill one of the player's resources ("stamina", "honor", a raid's cost): one tile
/// for each that the player holds or can buy now, to use or to buy.
class PlayerConsumableWindowUIAsset final : public WindowUIAsset<PlayerConsumableWindowUIAsset> {
public:
    static constexpr const char* SCENE = "PlayerConsumableWindow";

    explicit PlayerConsumableWindowUIAsset(std::string resourceType)
        : resourceType(std::move(resourceType)) {}
    static std::shared_ptr<PlayerConsumableWindowUIAsset> CreateAndShow(std::string resourceType) {
        return Show(std::move(resourceType));
    }

    const std::string& ResourceType() const { return resourceType; }

private:
    std::string resourceType;
};

/// One consumable of the player: the owned count, Use while it can refill its resource, and the price of
/// the resource-potion package that sells it.
class PlayerConsumableTile final : public AbstractConsumableTile<PlayerConsumableContentData> {
public:
    void Describe(engine::Fields& fields) override;
    /// Binds and draws the tile.
    void Setup(std::shared_ptr<const PlayerConsumableContentData> content,
               std::shared_ptr<ShopPackageContentData> shop);

protected:
    void SetDescriptionInfo() override;
    void SetQuantityInfo() override;
    void RebuildInternalData() override;

private:
    std::shared_ptr<PlayerConsumableItem> item;
};

class PlayerConsumableWindow final : public UIAssetRoot<PlayerConsumableWindowUIAsset> {
public:
    using Tile = AbstractConsumableTile<PlayerConsumableContentData>;

    void Describe(engine::Fields& fields) override;
    const std::vector<engine::Ref<PlayerConsumableTile>>& Tiles() const { return consumableTiles; }

    /// Smallest refill first.
    static bool ConsumablesSorter(const PlayerConsumableContentData& a,
                                  const PlayerConsumableContentData& b) {
        return a.valueToAdd < b.valueToAdd;
    }

protected:
    void OnSetup() override;

private:
    void SetUpConsumables();
    void Refresh();
    void UseConsumable(Tile& tile);
    void BuyConsumable(Tile& tile);

    engine::Widget<PlayerConsumableTile> tileTemplate{this, "Tiles/TileTemplate"};
    std::vector<engine::Ref<PlayerConsumableTile>> consumableTiles;
};

}  // namespace corvel
