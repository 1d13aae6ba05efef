#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/TrackedPageUIAssetRoot.h"

namespace corvel::engine {
class RectTransform;
}  // namespace corvel::engine

namespace corvel {

class Character;
class ICharacterVisualData;
class PlayerProfileDisplay;
class PlayerProfileEquipmentContent;
class StandardCorvelTabbedContent;
class WindowFrameSpawner;

/// The profile's tabs, by the index of their buttons.
CORVEL_ENUM(PlayerProfileTab, std::int32_t, Info = 0, Equipment = 1, Bag = 2)

/// The player's hero: its name as the title, its figure in its gear, and the Info, Equipment and Bag tabs.
class PlayerProfileWindowAsset final : public WindowUIAsset<PlayerProfileWindowAsset> {
public:
    static constexpr const char* SCENE = "PlayerProfile";

    explicit PlayerProfileWindowAsset(PlayerProfileTab tabToOpen) : tabToOpen(tabToOpen) {}
    static std::shared_ptr<PlayerProfileWindowAsset> CreateAndShowInScene(PlayerProfileTab tabToOpen) {
        return Show(tabToOpen);
    }

    PlayerProfileTab TabToOpen() const { return tabToOpen; }
    void SetTabToOpen(PlayerProfileTab value) { tabToOpen = value; }

private:
    PlayerProfileTab tabToOpen;
};

class PlayerProfileWindow final : public TrackedPageUIAssetRoot<PlayerProfileWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;
    /// Dresses the figure in the hero's present equipment and shows it on the equipment page.
    void RefreshWindow();

    /// The player's hero, shown live: it outlives every window.
    static std::shared_ptr<const ICharacterVisualData> ShownCharacter();

protected:
    void Awake() override;
    void OnSetup() override;

private:
    void ShowFigureBesideThePage();

    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
    engine::Widget<PlayerProfileDisplay> playerProfileDisplay{this, "FigureWell"};
    engine::Widget<PlayerProfileEquipmentContent> profileEquipmentContent{this, "EquipmentTab"};
    engine::Widget<StandardCorvelTabbedContent> tabbedContent{this, "Tabs"};
    /// The page that takes the frame's whole width, the figure hidden while it is shown.
    engine::Widget<engine::RectTransform> wideTab{this, "BagTab", engine::OPTIONAL};
};

}  // namespace corvel
