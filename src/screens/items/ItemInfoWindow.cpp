#include "screens/items/ItemInfoWindow.h"

#include "assets/icons/ItemAssetUtil.h"
#include "data/items/ItemDisplay.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"

namespace corvel {

void ItemInfoWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void ItemInfoWindow::OnSetup() {
    auto asset = TypedAsset();
    if (!asset || !asset->Item) return;
    const auto& item = *asset->Item;
    try {
        nameText->SetText(item.Name());
        ItemAssetUtil::TryRequestAndDrawIcon(item.BundleID(), item.AssetID(), icon.Get());
    } catch (const std::exception& error) {
        // An item that the content no longer knows: the window stays, with the error icon.
        engine::Log::Warning("The item window cannot show its item: {}", error.what());
        ItemAssetUtil::DrawErrorIcon(icon.Get());
    }
}

}  // namespace corvel
