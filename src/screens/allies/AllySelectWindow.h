#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/battle/FighterRecords.h"
#include "data/items/FighterTraits.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "screens/allies/AllySorts.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/TrackedPageUIAssetRoot.h"

namespace corvel::engine {
class Dropdown;
class Node;
class RectTransform;
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class AllyContentData;
class AllyItem;
class AllyStateData;
class AllyTile;
class Item;
class UnknownAllyTile;

/// Every ally of the game: those the player holds, then, below a divider, those still to summon, in one
/// order and under four filters. A held ally opens its profile, one still to summon its info, and one whose
/// shards are complete can be summoned for gold.
class AllySelectWindowAsset final : public WindowUIAsset<AllySelectWindowAsset> {
public:
    static constexpr const char* SCENE = "AllySelect";

    static std::shared_ptr<AllySelectWindowAsset> CreateAndShowInScene() { return Show(); }
    /// The ally's info window, for the book's record of the ally.
    static void OnUnownedAllyClicked(const std::shared_ptr<const AllyContentData>& ally);
    static void OnAllyClicked(const std::shared_ptr<const AllyContentData>& ally);
};

class AllySelectWindow final : public TrackedPageUIAssetRoot<AllySelectWindowAsset> {
public:
    /// Owned rows are 260 high and unowned rows 300, four tiles a row. The content's height is these less
    /// one row of each section, plus the two paddings: the scene's list sheet holds that one row of each.
    static constexpr int OWNED_ROW_HEIGHT = 260;
    static constexpr int UNOWNED_ROW_HEIGHT = 300;
    static constexpr std::size_t TILES_PER_ROW = 4;
    static constexpr int SCROLL_LIST_DIVIDER_PADDING = 70;
    static constexpr int SCROLL_LIST_BOTTOM_PADDING = 60;

    /// The four attribute filters; an absent one is not None and so matches only allies of no value.
    class AllyFilter {
    public:
        std::optional<FighterRace> raceFilter;
        std::optional<FighterClass> classFilter;
        std::optional<FighterRole> roleFilter;
        std::optional<FighterSource> sourceFilter;

        FighterRace Race() const { return raceFilter.value_or(FighterRace::None); }
        FighterClass Class() const { return classFilter.value_or(FighterClass::None); }
        FighterRole Role() const { return roleFilter.value_or(FighterRole::None); }
        FighterSource Source() const { return sourceFilter.value_or(FighterSource::None); }

        bool AllyMatchesFilter(const AllyContentData& ally) const;
        /// The filters set, by name: "None", one name, or "[Elf, Wizard]".
        std::string GetFilterString() const;
        std::string ToString() const { return "AllyFilter" + GetFilterString(); }
    };

    /// One of the window's controls for a value of T: the list of its options and the caption the window
    /// writes on it.
    template <class T>
    class Dropdown {
    public:
        struct OptionValues {
            std::vector<std::string> labels;
            std::vector<T> values;
            void Add(std::string label, T value) {
                labels.push_back(std::move(label));
                values.push_back(value);
            }
            void Add(const std::pair<std::string, T>& option) { Add(option.first, option.second); }
            void AddRange(const std::vector<std::pair<std::string, T>>& options) {
                for (const auto& option : options) Add(option);
            }
        };

        /// The control on the node at that path below the window, its caption on the node at the other.
        Dropdown(engine::Component* window, std::string_view control, std::string_view caption)
            : text(window, caption), dropdown(window, control) {}

        /// Gives the control these options, in order; the window hears the choice through OnValueChanged.
        void Setup(const std::vector<std::pair<std::string, T>>& options);
        void CallOnValueChanged(int index);
        /// Forgets the options and every handler of the choice.
        void Dispose();

        engine::Text* Caption() const { return text.Get(); }
        engine::Dropdown* Control() const { return dropdown.Get(); }
        const std::optional<OptionValues>& Options() const { return dropdownOptions; }

        engine::Event<T> OnValueChanged;

    private:
        engine::Widget<engine::Text> text;
        engine::Widget<engine::Dropdown> dropdown;
        std::optional<OptionValues> dropdownOptions;
    };
    using AllySortDropdown = Dropdown<AllySort>;
    using FighterRaceDropdown = Dropdown<FighterRace>;
    using FighterClassDropdown = Dropdown<FighterClass>;
    using FighterRoleDropdown = Dropdown<FighterRole>;
    using FighterSourceDropdown = Dropdown<FighterSource>;

    /// One option a value, in value order, labelled with the value's name.
    template <class T>
    static std::vector<std::pair<std::string, T>> GetEnumDropdownOptions() {
        std::vector<std::pair<std::string, T>> options;
        for (const T value : engine::EnumValues<T>()) options.emplace_back(engine::EnumName(value), value);
        return options;
    }

    void SetSort(AllySort sort, bool repopulate);
    void SetRaceFilter(FighterRace race, bool repopulate);
    void SetClassFilter(FighterClass fighterClass, bool repopulate);
    void SetRoleFilter(FighterRole role, bool repopulate);
    void SetSourceFilter(FighterSource source, bool repopulate);

    void RepopulateList();
    void PopulateAllyTiles();
    /// The height that each section adds to the content: a row's height for every row but the first, so a
    /// section without rows takes a row's height off.
    int PopulateOwnedAllies();
    int PopulateUnownedAllies();
    std::vector<std::shared_ptr<AllyItem>> SortOwnedAllies() const;
    std::vector<std::shared_ptr<const AllyContentData>> SortUnknownAllies(
        std::vector<std::shared_ptr<const AllyContentData>> allies) const;

    void OnUnownedAllySummonClicked(const std::shared_ptr<const AllyContentData>& ally);
    void OnUnlockAlly(const std::shared_ptr<AllyItem>& ally);
    void OnUnlockAllyError(std::int16_t errorCode, const std::optional<std::string>& errorReason);
    void OnInventoryUpdate(const std::shared_ptr<Item>& item);
    void OnUIChange();

    AllySort Sort() const { return allySort; }
    const AllyFilter& Filter() const { return allyFilter; }
    bool Dirty() const { return dirty; }
    /// The tiles shown, section by section, in order.
    std::vector<AllyTile*> OwnedTiles() const;
    std::vector<UnknownAllyTile*> UnownedTiles() const;

    /// The two sections' heights added to the content (A and B) give its height: A + B + the paddings.
    static int ContentHeight(int ownedAdded, int unownedAdded) {
        return ownedAdded + unownedAdded + SCROLL_LIST_DIVIDER_PADDING + SCROLL_LIST_BOTTOM_PADDING;
    }
    /// What a section of that many allies adds.
    static int SectionHeight(std::size_t allies, int rowHeight);

protected:
    void OnSetup() override;
    void OnDestroy() override;

private:
    /// Fills the control with every value of T, each choice running the handler.
    template <class T, class Handler>
    void SetUpControl(Dropdown<T>& control, Handler handler);
    void Summon(const std::shared_ptr<const AllyContentData>& ally);
    void EndSummon();

    AllySortDropdown sortDropdown{this, "Filters/Sort", "Filters/Sort/Caption"};
    FighterRaceDropdown raceFilterDropdown{this, "Filters/Race", "Filters/Race/Caption"};
    FighterClassDropdown classFilterDropdown{this, "Filters/Class", "Filters/Class/Caption"};
    FighterRoleDropdown roleFilterDropdown{this, "Filters/Role", "Filters/Role/Caption"};
    FighterSourceDropdown sourceFilterDropdown{this, "Filters/Source", "Filters/Source/Caption"};
    engine::Widget<engine::RectTransform> content{this, "Roster"};
    /// Rows of owned tiles and rows of unowned tiles, each row a list of its own tiles.
    engine::Widget<engine::RowList> ownedAllyRows{this, "OwnedRows"};
    engine::Widget<engine::RowList> unownedAllyRows{this, "UnownedRows"};
    engine::Widget<engine::Node> allyDivider{this, "Roster/Divider"};

    AllySort allySort = AllySort::Newest;
    bool dirty = false;
    AllyFilter allyFilter;
    /// The handlers of the summon's answer, until it comes.
    engine::Lifetime summonAnswer;
    /// The window's hold on the loading screen while a summon waits; let go by the answer, or by the
    /// window's end, after which nothing would hear the answer.
    std::shared_ptr<AllySelectWindowAsset> summonHold;
};

}  // namespace corvel
