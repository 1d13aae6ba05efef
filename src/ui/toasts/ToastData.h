#pragma once

#include <memory>
#include <optional>
#include <string>

namespace corvel::engine {
enum class PreferencesTrouble;
}  // namespace corvel::engine

namespace corvel {

class ItemContentData;

/// What a toast says: a first line (mark-up allowed) and an optional second line.
struct AbstractToastData {
    std::string TitleText;
    std::optional<std::string> FlavorText;
    virtual ~AbstractToastData() = default;
};

/// A toast about an item, which shows the item's icon.
struct AbstractItemToastData : AbstractToastData {
    std::shared_ptr<const ItemContentData> Item;

protected:
    AbstractItemToastData(std::string title, std::shared_ptr<const ItemContentData> item);
};

/// "New Loot" and the item's name. Throws std::invalid_argument without an item.
struct ItemLootToastData final : AbstractItemToastData {
    explicit ItemLootToastData(std::shared_ptr<const ItemContentData> item);
};

/// "New Reward" and the item's name. Throws std::invalid_argument without an item.
struct ItemRewardToastData final : AbstractItemToastData {
    explicit ItemRewardToastData(std::shared_ptr<const ItemContentData> item);
};

/// A newly unlocked territory, named with its province when the codex knows them.
struct UnlockTerritoryToastData final : AbstractToastData {
    static constexpr std::string_view TITLE = "<color=#FFB400>YOU HAVE UNLOCKED:</color>";
    explicit UnlockTerritoryToastData(const std::string& territoryID);
};

/// Tells the player that some settings were reset, or that settings cannot be saved.
struct SettingsTroubleToastData final : AbstractToastData {
    explicit SettingsTroubleToastData(engine::PreferencesTrouble trouble);
};

}  // namespace corvel
