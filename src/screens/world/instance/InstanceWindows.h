/*
 * Pairs the windows of a running or failed instance with the assets behind them. An asset holds
 * the data and the actions, and is created and shown through its static CreateAndShowInScene; the
 * matching UIAssetRoot class binds the scene's widgets and reads the asset in OnSetup. The Back
 * pop-up and the quit confirmation share the instance controller, whereas the loot and failure
 * windows work from values copied or moved in, with no link to the run.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "screens/world/instance/InstanceResultsWindow.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "world/records/InstanceTileData.h"

namespace corvel::engine {
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class CloseButton;
class IInstanceController;
class RewardTile;
class StandardCorvelButtonSpawnerBehaviour;

/// Asks whether to pause the run (leave the map, the run goes on) or to quit it.
class InstanceBackPopupAsset final : public WindowUIAsset<InstanceBackPopupAsset> {
public:
    static constexpr const char* SCENE = "InstanceBackPopup";

    // The controller must not be null, as OnClickPause uses it unchecked. CreateAndShowInScene
    // enforces this before building the asset.
    explicit InstanceBackPopupAsset(std::shared_ptr<IInstanceController> instanceController)
        : InstanceController(std::move(instanceController)) {}
    /// Throws std::invalid_argument ("Instance controller not set") without a controller.
    static std::shared_ptr<InstanceBackPopupAsset> CreateAndShowInScene(
        std::shared_ptr<IInstanceController> instanceController);

    void OnClickPause();
    // Opens the confirmation with the same controller; the run ends only if the player confirms
    // there.
    void OnClickQuit();
    // Dismisses the pop-up alone: neither the map nor the run is touched.
    void OnClickClose();

    // Shared ownership keeps the controller alive for as long as the pop-up may still call it.
    const std::shared_ptr<IInstanceController> InstanceController;
};

/// Shows what the run has gathered and quits it on the server when confirmed.
class ConfirmQuitInstanceWindowUIAsset final : public WindowUIAsset<ConfirmQuitInstanceWindowUIAsset> {
public:
    static constexpr const char* SCENE = "InstanceQuitConfirmation";

    explicit ConfirmQuitInstanceWindowUIAsset(std::shared_ptr<IInstanceController> instanceController);
    /// Throws std::invalid_argument ("SoloInstanceController") without a controller.
    static std::shared_ptr<ConfirmQuitInstanceWindowUIAsset> CreateAndShowInScene(
        std::shared_ptr<IInstanceController> instance);
    /// Raises OnClickConfirmEvent, quits the run and closes.
    void CallOnClickConfirmEvent();

    // May be null when the asset is built directly: the window then lists no loot, and confirming
    // quits nothing.
    const std::shared_ptr<IInstanceController> InstanceController;
    // Raised ahead of QuitInstance, and not raised when the window is dismissed with its close
    // button.
    engine::Event<> OnClickConfirmEvent;
};

/// What the run has gathered so far.
class InstanceLootWindowAsset final : public WindowUIAsset<InstanceLootWindowAsset> {
public:
    static constexpr const char* SCENE = "InstanceLootWindow";

    // Takes the list by value and moves it in, so the window owns what it shows.
    explicit InstanceLootWindowAsset(std::vector<ItemQtyRef> loot) : loot(std::move(loot)) {}
    // Needs no controller, and an empty list is valid input: it leads to the no-loot text.
    static std::shared_ptr<InstanceLootWindowAsset> CreateAndShowInScene(std::vector<ItemQtyRef> loot) {
        return Show(std::move(loot));
    }
    const std::vector<ItemQtyRef>& Loot() const { return loot; }

private:
    std::vector<ItemQtyRef> loot;
};

/// A group instance that ended without victory, with what it gave.
class InstanceFailureWindowAsset final
    : public WindowUIAsset<InstanceFailureWindowAsset, InstanceResultsWindowAsset> {
public:
    // The second template argument above makes this asset an InstanceResultsWindowAsset, so it
    // carries the same result data and only the scene differs.
    static constexpr const char* SCENE = "InstanceFailure";
    using WindowUIAsset::WindowUIAsset;

    // An empty completionPercentage is allowed; the window then leaves the completion text off.
    static std::shared_ptr<InstanceFailureWindowAsset> CreateAndShowInScene(
        corvel::InstanceRef instanceRef, corvel::InstanceCompletionResults results,
        std::optional<float> completionPercentage) {
        return Show(std::move(instanceRef), std::move(results), completionPercentage);
    }
};

// Pause and Quit reach the asset as named actions bound in Describe; the close button is wired
// separately in OnSetup.
class InstanceBackPopup final : public UIAssetRoot<InstanceBackPopupAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> pauseButton{this, "Pause"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> quitButton{this, "Quit"};
    engine::Widget<CloseButton> closeButton{this, "CloseButton"};
};

// Has two ways out: Confirm goes to the asset and quits the run, while the close button goes to
// Dismiss and leaves it running.
class ConfirmQuitInstanceWindow final : public UIAssetRoot<ConfirmQuitInstanceWindowUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void Awake() override;
    void OnSetup() override;

private:
    // Moves the asset straight to Disposed, with no call to the controller.
    void Dismiss();

    engine::Widget<CloseButton> closeButton{this, "CloseButton"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> confirmButton{this, "Confirm"};
    engine::Widget<RewardTile> rewardTileTemplate{this, "LootTile"};
    // OnSetup dereferences this without a test, so the scene must have a list at this path. The
    // no-loot text is tested and may be absent.
    engine::Widget<engine::RowList> lootTiles{this, "Loot/Tiles"};
    engine::Widget<engine::Text> noLootText{this, "NoLoot"};
};

// Only displays the asset's list, so opening or closing it has no effect on the run.
class InstanceLootWindow final : public UIAssetRoot<InstanceLootWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<CloseButton> closeButton{this, "CloseButton"};
    engine::Widget<RewardTile> rewardTileTemplate{this, "LootTile"};
    engine::Widget<engine::RowList> lootTiles{this, "Loot/Tiles"};
    engine::Widget<engine::Text> noLootText{this, "NoLoot"};
};

// All behaviour comes from InstanceResultsWindow, which sees the data through the base asset type;
// a change there changes this window too.
class InstanceFailureWindow final : public InstanceResultsWindow {};

}  // namespace corvel
