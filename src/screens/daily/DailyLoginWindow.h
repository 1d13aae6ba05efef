#pragma once

#include <memory>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Application;
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

class DailyLoginRewards;
class IItemDisplay;
class StandardCorvelButtonSpawnerBehaviour;
class WindowFrameSpawner;

/// The day's log-in reward: the calendar of the next days, and what today gave, announced on Continue.
class DailyLoginWindowAsset final : public WindowUIAsset<DailyLoginWindowAsset> {
public:
    static constexpr const char* SCENE = "DailyLogin";
    using Calendar = std::vector<std::shared_ptr<DailyLoginRewards>>;

    DailyLoginWindowAsset(Calendar dailyRewardsList, std::vector<ItemQtyRef> dailyRewardsReceived,
                          std::vector<ItemQtyRef> eventRewardsReceived)
        : dailyRewardsList(std::move(dailyRewardsList)),
          dailyRewardsReceived(std::move(dailyRewardsReceived)),
          eventRewardsReceived(std::move(eventRewardsReceived)) {}
    static std::shared_ptr<DailyLoginWindowAsset> CreateAndShowInScene(
        Calendar dailyRewardsList, std::vector<ItemQtyRef> dailyRewardsReceived,
        std::vector<ItemQtyRef> eventRewardsReceived) {
        return Show(std::move(dailyRewardsList), std::move(dailyRewardsReceived),
                    std::move(eventRewardsReceived));
    }

    const Calendar& DailyRewardsList() const { return dailyRewardsList; }
    const std::vector<ItemQtyRef>& DailyRewardsReceived() const { return dailyRewardsReceived; }
    const std::vector<ItemQtyRef>& EventRewardsReceived() const { return eventRewardsReceived; }

    /// Announces the event's rewards, if any, then the day's on top of them, and closes.
    void OnClickContinue();
    /// The window's one way out is Continue.
    void OnBackButtonPressed() override { OnClickContinue(); }

private:
    Calendar dailyRewardsList;
    std::vector<ItemQtyRef> dailyRewardsReceived;
    std::vector<ItemQtyRef> eventRewardsReceived;
};

/// One day of the calendar: the first item that the day gives, its name and quantity. Pressing it opens
/// the item's info window.
class DailyLoginItemTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Shows the day's loot pool's first reward, else its first item; a day with neither leaves the tile
    /// as placed.
    void Setup(std::shared_ptr<const corvel::DailyLoginRewards> dailyRewards);

    const std::shared_ptr<const corvel::DailyLoginRewards>& DailyLoginRewards() const {
        return dailyLoginRewards;
    }
    const std::shared_ptr<const IItemDisplay>& ItemDisplay() const { return itemDisplay; }

private:
    void ShowItemInfo();

    engine::Widget<engine::Image> image{this, "Icon"};
    engine::Widget<engine::Text> displayName{this, "Name"};
    engine::Widget<engine::Text> quantity{this, "Quantity/Label"};
    engine::Widget<engine::Text> dayText{this, "Day", engine::OPTIONAL};
    engine::Widget<engine::Button> button{this, "."};
    /// The plate behind the count, shown with it.
    engine::Widget<engine::Node> quantityPlate{this, "Quantity", engine::OPTIONAL};
    std::shared_ptr<const corvel::DailyLoginRewards> dailyLoginRewards;
    std::shared_ptr<const IItemDisplay> itemDisplay;
};

/// The root of "DailyLogin": the count of rewards received in its title and a tile per calendar day.
class DailyLoginWindow final : public UIAssetRoot<DailyLoginWindowAsset> {
public:
    static constexpr std::string_view TITLE = "Daily Login: ";

    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
    /// Placed in the scene in calendar order.
    std::vector<engine::Ref<DailyLoginItemTile>> dailyLoginTiles;
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> continueButton{this, "Continue"};
};

/// Registers the window's types and its opener.
void RegisterDailyLoginScreenTypes(engine::Application& app);

}  // namespace corvel
