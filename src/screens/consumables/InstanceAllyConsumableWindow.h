#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/items/ItemContentRecords.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "screens/consumables/AbstractConsumableTile.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

class IInstanceController;
class InstanceAlly;
class InstanceAlliesDisplay;
class InstanceConsumableItem;

/// The party's allies in a run, one selected, and the potions that a current shop offer sells, to use on
/// the selected ally or to buy.
class InstanceAllyConsumableWindowAsset final : public WindowUIAsset<InstanceAllyConsumableWindowAsset> {
public:
    static constexpr const char* SCENE = "InstanceAllyConsumableWindow";

    InstanceAllyConsumableWindowAsset(std::shared_ptr<IInstanceController> controller,
                                      std::string selectedAlly)
        : InstanceController(std::move(controller)), SelectedAllyID(std::move(selectedAlly)) {}

    static std::shared_ptr<InstanceAllyConsumableWindowAsset> CreateAndShowInInstance(
        std::shared_ptr<IInstanceController> controller, std::string selectedAlly) {
        return Show(std::move(controller), std::move(selectedAlly));
    }
    /// With the run's first ally selected.
    static std::shared_ptr<InstanceAllyConsumableWindowAsset> CreateAndShowInInstance(
        std::shared_ptr<IInstanceController> controller);

    std::shared_ptr<IInstanceController> InstanceController;
    std::string SelectedAllyID;
};

/// One potion for the selected ally: the owned count against its limit, Use while the potion fits the
/// ally's state, and the price of the instance-potion offer that sells it.
class InstanceAllyConsumableTile final : public AbstractConsumableTile<InstanceConsumableContentData> {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(std::shared_ptr<const InstanceAlly> ally,
               std::shared_ptr<const InstanceConsumableContentData> content,
               std::shared_ptr<ShopPackageContentData> shop);
    /// Takes the ally and redraws; an absent ally is ignored.
    void SetAlly(std::shared_ptr<const InstanceAlly> ally);
    std::optional<std::string> AllyID() const;

protected:
    void SetDescriptionInfo() override;
    void SetQuantityInfo() override;
    void RebuildInternalData() override;

private:
    std::string quantityTextFormatWithMaxQuantity = "Owned: {0}/{1}";
    std::shared_ptr<const InstanceAlly> currentAlly;
    std::shared_ptr<InstanceConsumableItem> item;
    std::optional<std::int64_t> maxQuantity;
};

class InstanceAllyConsumableWindow final : public UIAssetRoot<InstanceAllyConsumableWindowAsset> {
public:
    using Tile = AbstractConsumableTile<InstanceConsumableContentData>;

    void Describe(engine::Fields& fields) override;
    const std::vector<engine::Ref<InstanceAllyConsumableTile>>& Tiles() const { return consumableTiles; }
    InstanceAlliesDisplay* AlliesDisplay() const { return alliesDisplay.Get(); }

    /// The order of the potions: by the class of their use (heals before revives), then by the health
    /// they give, smallest first; below 0 when a comes first.
    static int ConsumablesSorter(const InstanceConsumableContentData& a,
                                 const InstanceConsumableContentData& b);

protected:
    void OnSetup() override;

private:
    void SetUpConsumables();
    void Refresh();
    void UpdateSelection();
    void HandleSelectAlly(const std::shared_ptr<const InstanceAlly>& ally);
    void UseConsumable(Tile& tile);
    void BuyConsumable(Tile& tile);
    /// A refused use: the error box, which closes the window with it; meanwhile the window shows the state.
    void HandleServerFailure(std::int16_t code, const std::optional<std::string>& reason);

    engine::Widget<InstanceAlliesDisplay> alliesDisplay{this, "Allies/Viewport/Panels"};
    engine::Widget<InstanceAllyConsumableTile> consumableTileTemplate{this, "Tiles/TileTemplate"};
    std::vector<engine::Ref<InstanceAllyConsumableTile>> consumableTiles;
};

}  // namespace corvel
