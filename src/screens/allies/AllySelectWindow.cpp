/*
 * Shows the ally roster as two sections of tiles, held allies above those still to be summoned,
 * and runs the summoning of an ally. The dropdowns set one sort order and four filters, and
 * PopulateAllyTiles applies them to both sections. A summon goes from a tile's button through the
 * shard and gold checks and a confirmation box to the server, whose answer ends the loading
 * screen. Inventory changes only mark the list as stale; it is filled again on a UI change that
 * finds this window at the front of the stack.
 */
#include "screens/allies/AllySelectWindow.h"

#include <algorithm>

#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "client/server/ServerResponseHandler.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllyItemInfoWindow.h"
#include "screens/allies/AllyProfileWindow.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

namespace {

/// The allies cut into rows of four, in order.
template <class T>
std::vector<std::vector<T>> InRows(const std::vector<T>& allies) {
    std::vector<std::vector<T>> rows;
    for (const auto& ally : allies) {
        // The empty test must come first, because back() on an empty vector is undefined. Nine
        // allies give rows of 4, 4 and 1, and no allies give no rows.
        if (rows.empty() || rows.back().size() == AllySelectWindow::TILES_PER_ROW) rows.emplace_back();
        rows.back().push_back(ally);
    }
    return rows;
}

/// Gives each row the height of its section, keeping its width.
void SetRowHeight(engine::RowList& row, int height) {
    if (auto* rect = row.Owner().Rect())
        rect->SetSizeDelta({rect->SizeDelta().x, static_cast<float>(height)});
}

/// A name as written: the boxes read their messages as mark-up.
std::string Escaped(const std::string& name) {
    return engine::RichText::Escape(name);
}

}  // namespace

// ---- AllySelectWindowAsset ----

void AllySelectWindowAsset::OnUnownedAllyClicked(const std::shared_ptr<const AllyContentData>& ally) {
    if (!ally) return;
    // The content is looked up again by its ID, and an ally the book does not know opens nothing.
    if (auto found = Codex::AllyBook().Lookup(ally->itemID))
        AllyItemInfoWindowAsset::CreateAndShowInScene(std::move(found));
}

void AllySelectWindowAsset::OnAllyClicked(const std::shared_ptr<const AllyContentData>& ally) {
    AllyProfileWindowAsset::CreateAndShowInScene(ally);
}

// ---- AllySelectWindow::AllyFilter ----

bool AllySelectWindow::AllyFilter::AllyMatchesFilter(const AllyContentData& ally) const {
    // The four checks are joined by "and": each can only turn the result to false, so their order
    // does not matter. With the race set and the other three at None, only the race decides.
    bool matches = true;
    // An absent filter is not None: it lets through only what equals its value, and it has none.
    const auto check = [&matches](const auto& filter, auto value) {
        using Value = decltype(value);
        // None lets any value pass, so this returns before the comparison; otherwise only allies
        // whose own value is None would match.
        if (filter && *filter == Value::None) return;
        matches = matches && filter && value == *filter;
    };
    check(raceFilter, ally.race);
    check(classFilter, ally.fighterClass);
    check(roleFilter, ally.role);
    check(sourceFilter, ally.source);
    return matches;
}

std::string AllySelectWindow::AllyFilter::GetFilterString() const {
    std::vector<std::string> names;
    const auto add = [&names](const auto& filter) {
        using Value = typename std::decay_t<decltype(filter)>::value_type;
        // A filter set to None is left out, while an absent one is listed by the name of None.
        // This keeps an absent filter, which matches nothing, apart from one that is off.
        if (!filter || *filter != Value::None)
            names.push_back(engine::EnumName(filter.value_or(Value::None)));
    };
    add(raceFilter);
    add(classFilter);
    add(roleFilter);
    add(sourceFilter);
    if (names.empty()) return "None";
    if (names.size() == 1) return names.front();
    // Two or more names are joined in brackets in the order race, class, role, source, for example
    // "[A, B]" for names A and B.
    std::string joined = "[";
    for (std::size_t i = 0; i < names.size(); ++i) joined += (i ? ", " : "") + names[i];
    return joined + "]";
}

// ---- AllySelectWindow::Dropdown ----

template <class T>
void AllySelectWindow::Dropdown<T>::Setup(const std::vector<std::pair<std::string, T>>& options) {
    dropdown->ClearOptions();
    // A fresh option set replaces the old one, so a second Setup does not append to it. Labels and
    // values must stay in step, since CallOnValueChanged uses the control's index to pick the
    // value.
    dropdownOptions.emplace();
    dropdownOptions->AddRange(options);
    dropdown->AddOptions(dropdownOptions->labels);
}

template <class T>
void AllySelectWindow::Dropdown<T>::CallOnValueChanged(int index) {
    // An index outside the options, or one that arrives after Dispose has dropped them, raises
    // nothing. The negative test also protects the cast to size_t below.
    if (!dropdownOptions || index < 0 || index >= static_cast<int>(dropdownOptions->values.size())) return;
    OnValueChanged.Raise(dropdownOptions->values[static_cast<std::size_t>(index)]);
}

template <class T>
void AllySelectWindow::Dropdown<T>::Dispose() {
    dropdownOptions.reset();
    // The control is fetched through Get and tested because it may already be gone when the window
    // is torn down.
    if (auto* control = dropdown.Get()) control->OnValueChanged.Clear();
    OnValueChanged.Clear();
}

// ---- AllySelectWindow ----

void AllySelectWindow::Describe(engine::Fields& fields) {
    TrackedPageUIAssetRoot::Describe(fields);
    fields("sortDropdown", sortDropdown);
    fields("raceFilterDropdown", raceFilterDropdown);
    fields("classFilterDropdown", classFilterDropdown);
    fields("roleFilterDropdown", roleFilterDropdown);
    fields("sourceFilterDropdown", sourceFilterDropdown);
    fields("content", content);
    fields("ownedAllyRows", ownedAllyRows);
    fields("unownedAllyRows", unownedAllyRows);
    fields("allyDivider", allyDivider);
}

template <class T, class Handler>
void AllySelectWindow::SetUpControl(Dropdown<T>& control, Handler handler) {
    // A choice travels in two steps: the control reports an index, CallOnValueChanged turns it
    // into a T, and the handler receives that value. The first listener holds the control by
    // reference, so the Dropdown passed in must live as long as that listener; OnSetup passes
    // members of the window.
    control.Setup(GetEnumDropdownOptions<T>());
    Listen(control.Control()->OnValueChanged, [&control](int index) { control.CallOnValueChanged(index); });
    Listen(control.OnValueChanged, handler);
}

void AllySelectWindow::OnSetup() {
    TrackedPageUIAssetRoot::OnSetup();
    SetUpControl(sortDropdown, [this](AllySort sort) { SetSort(sort, true); });
    // The starting values are set with repopulate off. Otherwise the list would be built once per
    // dropdown here, before the remaining filters are set, instead of once at the end of OnSetup.
    SetSort(AllySort::Newest, false);
    SetUpControl(raceFilterDropdown, [this](FighterRace race) { SetRaceFilter(race, true); });
    SetRaceFilter(FighterRace::None, false);
    SetUpControl(classFilterDropdown, [this](FighterClass value) { SetClassFilter(value, true); });
    SetClassFilter(FighterClass::None, false);
    SetUpControl(roleFilterDropdown, [this](FighterRole role) { SetRoleFilter(role, true); });
    SetRoleFilter(FighterRole::None, false);
    SetUpControl(sourceFilterDropdown, [this](FighterSource source) { SetSourceFilter(source, true); });
    SetSourceFilter(FighterSource::None, false);

    if (auto* ui = UIManager::Instance()) Listen(ui->OnChanged, &AllySelectWindow::OnUIChange);
    Listen(Corvel2::Instance().inventory().OnItemUpdated, &AllySelectWindow::OnInventoryUpdate);
    if (auto* tutorials = TutorialController::Instance())
        tutorials->TriggeredTutorial().ShowAndCompleteIfNeeded(TriggeredTutorialType::Ally);
    // Filling comes last because it needs the sort and all four filters: a filter still absent
    // would match no ally and leave both sections empty.
    PopulateAllyTiles();
}

void AllySelectWindow::OnDestroy() {
    // A summon still waiting for its answer holds the loading screen, which must be released
    // before the window goes. The test matters because EndSummon falls back to the window's own
    // asset when no summon is pending.
    if (summonHold) EndSummon();
    sortDropdown.Dispose();
    raceFilterDropdown.Dispose();
    classFilterDropdown.Dispose();
    roleFilterDropdown.Dispose();
    sourceFilterDropdown.Dispose();
    TrackedPageUIAssetRoot::OnDestroy();
}

// Stores the order, updates the caption and, if asked, refills the list. The filter setters below
// follow the same pattern, and the dropdown handlers pass true.
void AllySelectWindow::SetSort(AllySort sort, bool repopulate) {
    allySort = sort;
    sortDropdown.Caption()->SetText("Sort: " + engine::EnumName(sort));
    if (repopulate) RepopulateList();
}

void AllySelectWindow::SetRaceFilter(FighterRace race, bool repopulate) {
    allyFilter.raceFilter = race;
    raceFilterDropdown.Caption()->SetText("Racial Filter: " + engine::EnumName(race));
    if (repopulate) RepopulateList();
}

void AllySelectWindow::SetClassFilter(FighterClass fighterClass, bool repopulate) {
    allyFilter.classFilter = fighterClass;
    classFilterDropdown.Caption()->SetText("Class Filter: " + engine::EnumName(fighterClass));
    if (repopulate) RepopulateList();
}

void AllySelectWindow::SetRoleFilter(FighterRole role, bool repopulate) {
    allyFilter.roleFilter = role;
    roleFilterDropdown.Caption()->SetText("Role Filter: " + engine::EnumName(role));
    if (repopulate) RepopulateList();
}

void AllySelectWindow::SetSourceFilter(FighterSource source, bool repopulate) {
    allyFilter.sourceFilter = source;
    sourceFilterDropdown.Caption()->SetText("Source Filter: " + engine::EnumName(source));
    if (repopulate) RepopulateList();
}

void AllySelectWindow::RepopulateList() {
    // The rows are kept and filled again, not made anew.
    PopulateAllyTiles();
}

int AllySelectWindow::SectionHeight(std::size_t allies, int rowHeight) {
    // Adding TILES_PER_ROW - 1 before dividing rounds up, so a part-filled row counts as a whole
    // one: at four to a row, 5 allies give (5 + 3) / 4 = 2 rows.
    const auto rows = static_cast<int>((allies + TILES_PER_ROW - 1) / TILES_PER_ROW);
    return rowHeight * (rows - 1);
}

void AllySelectWindow::PopulateAllyTiles() {
    const int owned = PopulateOwnedAllies();
    // The divider stands between the two sections whatever they hold.
    allyDivider->SetActive(true);
    // Both sections must be filled before the content is resized, since each fill returns the
    // height its section needs.
    const int unowned = PopulateUnownedAllies();
    const int height = ContentHeight(owned, unowned);
    auto& rect = *content;
    // The width is cut to a whole number and the height is already an int, so a width of 512.7
    // becomes 512.
    rect.SetSizeDelta({static_cast<float>(static_cast<int>(rect.SizeDelta().x)), static_cast<float>(height)});
    // The halving is done in integers and drops any remainder: a height of 301 gives a position of
    // -150.
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, static_cast<float>(-height / 2)});
}

std::vector<std::shared_ptr<AllyItem>> AllySelectWindow::SortOwnedAllies() const {
    auto allies = Corvel2::Instance().inventory().GetItems<AllyItem>(ItemType::Ally);
    const auto& compare = AllySorts::GetAllyComparisonForAllyItem(allySort);
    // The comparison returns a signed number, and testing it for below zero gives std::sort the
    // strict order it requires; "<= 0" would break that. std::sort is not stable, so allies that
    // compare equal may appear in either order.
    std::sort(allies.begin(), allies.end(),
              [&compare](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
    return allies;
}

std::vector<std::shared_ptr<const AllyContentData>> AllySelectWindow::SortUnknownAllies(
    std::vector<std::shared_ptr<const AllyContentData>> allies) const {
    const auto& compare = AllySorts::GetAllyComparisonForContentData(allySort);
    std::sort(allies.begin(), allies.end(),
              [&compare](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
    return allies;
}

int AllySelectWindow::PopulateOwnedAllies() {
    std::vector<std::shared_ptr<AllyItem>> shown;
    for (auto& ally : SortOwnedAllies()) {
        const auto content = ally->ItemContentData();
        // Allies without content data are left out, because the filter needs the content's race,
        // class, role and source. The pointers are moved out of the sorted vector, which is a
        // temporary of this loop.
        if (content && allyFilter.AllyMatchesFilter(*content)) shown.push_back(std::move(ally));
    }
    ownedAllyRows->Show<engine::RowList>(InRows(shown), [](engine::RowList& row, const auto& allies) {
        SetRowHeight(row, OWNED_ROW_HEIGHT);
        row.Show<AllyTile>(allies, [](AllyTile& tile, const std::shared_ptr<AllyItem>& ally) {
            tile.PopulateFromStateData(*ally->GetData());
            tile.OnClickTile = [](const std::shared_ptr<const AllyContentData>& content) {
                AllySelectWindowAsset::OnAllyClicked(content);
            };
        });
    });
    return SectionHeight(shown.size(), OWNED_ROW_HEIGHT);
}

int AllySelectWindow::PopulateUnownedAllies() {
    const auto& inventory = Corvel2::Instance().inventory();
    std::vector<std::shared_ptr<const AllyContentData>> book;
    for (auto& ally : Codex::AllyBook().GetBookReadOnly()) book.push_back(std::move(ally));
    std::vector<std::shared_ptr<const AllyContentData>> shown;
    for (auto& ally : SortUnknownAllies(std::move(book)))
        if (allyFilter.AllyMatchesFilter(*ally) && !inventory.GetItem<AllyItem>(ally->itemID))
            shown.push_back(std::move(ally));
    // The tiles' summon callbacks can outlive this call, so they carry a Ref and test it before
    // use instead of capturing a bare this.
    const engine::Ref<AllySelectWindow> window(this);
    unownedAllyRows->Show<engine::RowList>(InRows(shown), [window](engine::RowList& row, const auto& allies) {
        SetRowHeight(row, UNOWNED_ROW_HEIGHT);
        row.Show<UnknownAllyTile>(allies, [window](UnknownAllyTile& tile, const auto& ally) {
            tile.PopulateFromContentData(ally);
            const auto progress = AllyShardProgress::Of(*ally);
            tile.SetShardProgress(progress.held, progress.needed);
            tile.OnClickTile = &AllySelectWindowAsset::OnUnownedAllyClicked;
            tile.OnSummon = [window](const std::shared_ptr<const AllyContentData>& summoned) {
                if (window) window->OnUnownedAllySummonClicked(summoned);
            };
        });
    });
    return SectionHeight(shown.size(), UNOWNED_ROW_HEIGHT);
}

std::vector<AllyTile*> AllySelectWindow::OwnedTiles() const {
    std::vector<AllyTile*> tiles;
    // Tiles are collected row by row, left to right in list order, and a row or tile of another
    // type is skipped. The pointers belong to the rows, so take them afresh after the list has
    // been refilled.
    for (std::size_t row = 0; row < ownedAllyRows->Count(); ++row)
        if (auto* list = ownedAllyRows->RowAt<engine::RowList>(row))
            for (std::size_t i = 0; i < list->Count(); ++i)
                if (auto* tile = list->RowAt<AllyTile>(i)) tiles.push_back(tile);
    return tiles;
}

std::vector<UnknownAllyTile*> AllySelectWindow::UnownedTiles() const {
    std::vector<UnknownAllyTile*> tiles;
    for (std::size_t row = 0; row < unownedAllyRows->Count(); ++row)
        if (auto* list = unownedAllyRows->RowAt<engine::RowList>(row))
            for (std::size_t i = 0; i < list->Count(); ++i)
                if (auto* tile = list->RowAt<UnknownAllyTile>(i)) tiles.push_back(tile);
    return tiles;
}

void AllySelectWindow::OnUnownedAllySummonClicked(const std::shared_ptr<const AllyContentData>& ally) {
    if (!ally) return;
    const auto& inventory = Corvel2::Instance().inventory();
    ShardRankCost needed;
    // The price depends on the rank at which the ally starts. Without the rule, needed keeps the
    // values a default ShardRankCost has.
    if (const auto rule = Codex::RuleBook().ShardRank.GetContentData())
        needed = rule->GetCostForUnlock(ally->startingShardRank);
    const auto shards = inventory.GetItem(ItemType::Shard, ally->itemID);
    // Shards are stored under the ally's own ID with the type Shard. A missing entry counts as too
    // few, and holding exactly the needed number is enough: 10 held against 10 needed passes.
    if (!shards || shards->Quantity() < needed.shards) {
        MessageBoxUIAsset::ShowAsError("Shards",
                                       "You don't have the required " + std::to_string(needed.shards) +
                                           " shards to summon " + Escaped(ally->displayName),
                                       "OK");
        return;
    }
    const auto gold = inventory.GetItem(ItemType::Currency, "gold");
    // Gold is tested only once the shards suffice, so a player short of both is told about the
    // shards. As with the shards, a missing entry counts as not enough.
    if (gold && gold->Quantity() >= needed.gold) {
        const auto box =
            MessageBoxUIAsset::ShowInScene("Summon",
                                           "It costs " + std::to_string(needed.gold) + " gold to summon " +
                                               Escaped(ally->displayName) + ". Summon this ally?",
                                           "Summon", "Decline");
        const engine::Ref<AllySelectWindow> window(this);
        // The box may be answered after the roster has gone, so the window is tested first. The
        // captured shared pointer keeps the ally's content alive until then.
        box->OnOkayEvent.Add(box, [window, ally] {
            if (window) window->Summon(ally);
        });
        return;
    }
    MessageBoxUIAsset::ShowAsError("Gold",
                                   "You don't have enough gold to summon " + Escaped(ally->displayName) +
                                       ". It costs " + std::to_string(needed.gold) +
                                       " gold to summon this ally.",
                                   "OK");
}

void AllySelectWindow::Summon(const std::shared_ptr<const AllyContentData>& ally) {
    auto* requests = Server::Request();
    auto* responses = Server::Response();
    const auto asset = TypedAsset();
    if (!requests || !responses || !asset) return;
    // Any earlier summon is ended first. This must come before the lines below, because EndSummon
    // renews summonAnswer and clears summonHold, both of which the new request is about to use.
    EndSummon();
    summonHold = asset;
    LoadingScreen::Show(asset);
    // Both handlers are added before the request is sent, so that an answer cannot arrive with
    // nobody listening.
    responses->OnUnlockAlly.Add(this, &AllySelectWindow::OnUnlockAlly, summonAnswer);
    responses->OnUnlockAllyError.Add(this, &AllySelectWindow::OnUnlockAllyError, summonAnswer);
    requests->UnlockAlly(ally->itemID);
}

void AllySelectWindow::EndSummon() {
    summonAnswer.Renew();
    // The asset in summonHold is preferred because it is the one LoadingScreen::Show was given,
    // and Release must name the same holder. The window's current asset stands in when no summon
    // is pending.
    const auto held = summonHold ? summonHold : TypedAsset();
    if (held && LoadingScreen::InstanceExists()) LoadingScreen::Release(held);
    summonHold.reset();
}

void AllySelectWindow::OnUnlockAlly(const std::shared_ptr<AllyItem>& ally) {
    // The wait ends before the message box opens, so the box does not appear while this summon
    // still holds the loading screen.
    EndSummon();
    // An answer that names no ally has no name to give: the list shows what the inventory now holds.
    const auto content = ally ? ally->ItemContentData() : nullptr;
    if (content)
        MessageBoxUIAsset::ShowInScene("Success", "You have summoned " + Escaped(content->displayName), "OK",
                                       std::nullopt);
    RepopulateList();
}

void AllySelectWindow::OnUnlockAllyError(std::int16_t errorCode,
                                         const std::optional<std::string>& errorReason) {
    // A refused summon leaves the list as it was, so only the wait is ended and the reason shown.
    // A missing reason is passed on as an empty string.
    EndSummon();
    MessageBoxUIAsset::ShowAsError(errorCode, errorReason.value_or(""));
}

void AllySelectWindow::OnInventoryUpdate(const std::shared_ptr<Item>& item) {
    // Only a mark is set here, so a run of ally updates costs one refill instead of one each. A
    // null item or another kind of item fails the cast and is ignored.
    if (std::dynamic_pointer_cast<AllyItem>(item)) dirty = true;
}

void AllySelectWindow::OnUIChange() {
    auto* ui = UIManager::Instance();
    if (!dirty || !ui) return;
    const auto stack = ui->FlattenedStack();
    const auto asset = TypedAsset();
    // The refill waits until this window's asset is at the front of the stack. The cast to
    // IUIAsset makes both sides the same pointer type, so the test compares the identity of the
    // two objects.
    if (stack.empty() || !asset || stack.front().get() != static_cast<const IUIAsset*>(asset.get())) return;
    RepopulateList();
    // The mark is cleared only after a refill; the early returns above leave it set, so a later UI
    // change tries again.
    dirty = false;
}

}  // namespace corvel
