/*
 * Fills the results window from the asset that carries a run's outcome. Describe ties named scene
 * fields and the Continue action to the component, and OnSetup reads the asset once, turning on
 * the parts it has data for. The constructor at the top just stores that data, which stays
 * constant for the asset's life.
 */
#include "screens/world/instance/InstanceResultsWindow.h"

#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "screens/items/RewardTile.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

// The parameter types are qualified because, inside the class, InstanceRef and
// InstanceCompletionResults name members, which hide the types.
InstanceResultsWindowAsset::InstanceResultsWindowAsset(std::string sceneName, corvel::InstanceRef instanceRef,
                                                       corvel::InstanceCompletionResults results,
                                                       std::optional<float> completionPercentage)
    : AbstractWindowedUIAsset(std::move(sceneName)),
      InstanceRef(std::move(instanceRef)),
      InstanceCompletionResults(std::move(results)),
      InstanceCompletionPercentage(completionPercentage) {}

void InstanceResultsWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("continueButton", continueButton);
    fields("completionText", completionText);
    fields("rewardGroup", rewardGroup);
    fields("rewardTemplate", rewardTemplate);
    fields("rewards", rewards);
    fields.Action("Continue", [this] { CloseWindow(); });
}

void InstanceResultsWindow::OnEnable() {
    // Hidden first, so the group stays out of sight if OnSetup returns early for lack of an asset.
    if (auto* group = rewardGroup.Get()) group->SetActive(false);
}

void InstanceResultsWindow::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    if (auto* text = completionText.Get()) {
        // A share that is no number says nothing about the run, so it is left out like a missing one.
        const auto fraction = window->InstanceCompletionPercentage;
        // The optional is tested for presence, not value, so a share of 0 is still shown.
        const bool shown = fraction && std::isfinite(*fraction);
        text->SetEnabled(shown);
        if (shown) text->SetText(FormatComposite("COMPLETED: {0:0%}", *fraction));
    }
    const auto& items = window->InstanceCompletionResults.RewardItems();
    if (auto* group = rewardGroup.Get()) group->SetActive(!items.empty());
    rewards->Show<RewardTile>(items, [](RewardTile& tile, const ItemQtyRef& item) {
        tile.SetUpFromItemDisplay(std::make_shared<ItemQtyRef>(item));
    });
}

}  // namespace corvel
