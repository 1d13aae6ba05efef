/*
 * Pairs the asset that carries the received items with the component that shows them. The caller
 * hands the items to the asset, which owns them while the window is open; the component reads them
 * from there when it is set up and sends the close request back to it.
 */
#pragma once

#include <memory>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class Node;
class Text;
}  // namespace corvel::engine

namespace corvel {

class CloseButton;
class StandardCorvelButtonSpawnerBehaviour;
class VerticalItemsList;

/// Tells the player which items just arrived: one item large, with its name and count, or several as a
/// list of rows.
class ItemsReceivedWindowAsset final : public WindowUIAsset<ItemsReceivedWindowAsset> {
public:
    static constexpr const char* SCENE = "ItemsReceived";

    // In the initialiser the name inside the move is the parameter, not the member.
    explicit ItemsReceivedWindowAsset(std::vector<ItemQtyRef> items) : items(std::move(items)) {}
    static std::shared_ptr<ItemsReceivedWindowAsset> CreateAndShowInScene(std::vector<ItemQtyRef> items) {
        return Show(std::move(items));
    }

    void OnClickClose() { Close(); }

    // A reference into the asset, good only as long as the asset lives; copy the list to keep it
    // longer.
    const std::vector<ItemQtyRef>& Items() const { return items; }

private:
    std::vector<ItemQtyRef> items;
};

class ItemsReceivedWindow final : public UIAssetRoot<ItemsReceivedWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    // Setup shows exactly one of the "Single" and "Multiple" branches; the widgets of each lie
    // below its node.
    engine::Widget<engine::Node> singleItemContent{this, "Single"};
    engine::Widget<engine::Image> itemImage{this, "Single/IconBacking/Icon"};
    engine::Widget<engine::Text> itemNameText{this, "Single/Name"};
    engine::Widget<engine::Text> itemQuantityText{this, "Single/Quantity"};
    engine::Widget<engine::Node> multipleItemsContent{this, "Multiple"};
    engine::Widget<VerticalItemsList> verticalItemsList{this, "Multiple/List"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> continueButton{this, "Continue"};
    engine::Widget<CloseButton> closeButton{this, "CloseButton"};
};

}  // namespace corvel
