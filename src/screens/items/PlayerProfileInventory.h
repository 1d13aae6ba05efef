#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"  // Dropdown.h needs it whole.
#include "engine/scene/Widget.h"
#include "engine/ui/controls/Dropdown.h"

namespace corvel::engine {
class Image;
class InputField;
}  // namespace corvel::engine

namespace corvel {

class HorizontalIncrementalNumberInput;
class Item;
class ItemList;
class StandardCorvelButtonSpawnerBehaviour;

/// The bag of the player's profile: the equipment and consumables held when the page first shows, twenty a
/// page, narrowed by a filter, ordered by a sort and searched by name, with a button to the units held
/// above their limit.
class PlayerProfileInventory final : public engine::Component {
public:
    static constexpr int MAX_ITEMS_DISPLAYED = 20;

    using Items = std::vector<std::shared_ptr<Item>>;
    /// A choice of a dropdown that also says what it does to the items.
    struct InventroryManagementDropdownOption final : engine::OptionData {
        InventroryManagementDropdownOption(std::string label, std::function<Items(Items)> operation)
            : OptionData(std::move(label)), operation(std::move(operation)) {}
        std::function<Items(Items)> operation;
    };
    using Options = std::vector<std::shared_ptr<engine::OptionData>>;

    /// "All", "Equipment", "Other".
    static Options FilterOptions();
    /// "Alphabetical" by the names in the language's order, "Newest" by when they were added.
    static Options SortOptions();
    /// The items whose name holds the text, letter case aside.
    static Items Search(Items items, const std::string& text);

    void Describe(engine::Fields& fields) override;

    /// Shows the page of the items as filtered, sorted and searched now.
    void UpdateItemOrderAndFiltering();
    /// The overflow button can be pressed, and its hourglass shows, while any unit is held above its limit.
    void UpdateItemOverflow();
    void OpenOverflowWindow();

protected:
    void Start() override;

private:
    void BackToFirstPage();
    void PageChosen();

    engine::Widget<engine::Dropdown> filterDropdown{this, "Filter"};
    engine::Widget<engine::Dropdown> sortDropdown{this, "Sort"};
    engine::Widget<HorizontalIncrementalNumberInput> pageNumberInput{this, "Pages"};
    engine::Widget<engine::InputField> searchBox{this, "Search"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> overflowButton{this, "Overflow"};
    engine::Widget<engine::Image> overflowIcon{this, "Overflow/Hourglass"};
    engine::Widget<ItemList> itemList{this, "Grid"};
    int page = 0;
    Items items;
    Options filterOptions;
    Options sortOptions;
};

}  // namespace corvel
