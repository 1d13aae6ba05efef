/*
 * Tests the ways items are drawn: a single tile, a grid, a horizontal strip, a vertical list and
 * the window that announces received items. Most tests load a prefab onto a canvas, set it up with
 * items or with references and quantities, and read texts, sprites and sizes from the node tree.
 * The fixture's codex knows one consumable and two currencies, so other ids serve to show the
 * fallback for unknown items. Several tests set the same component up repeatedly, because rows and
 * handlers are meant to be reused and not added again.
 */
#include <gtest/gtest.h>

#include "data/PlayerState.h"
#include "data/codex/Codex.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemContentRecords.h"
#include "data/time/ServerTime.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/items/ItemList.h"
#include "screens/items/ItemTile.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "screens/items/VerticalItemsList.h"
#include "ui/PackageSupport.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::testing {
namespace {

/// The item templates of the package on a canvas, over a codex of a few items.
class ItemTiles : public PackageTest {
protected:
    ItemTiles() {
        // Entries of overflow count only while their time lies ahead, so the clock has to be fixed
        // before a test works out "later" and "earlier".
        ServerTime::SetServerTime(DateTime::UnixEpoch() + std::chrono::hours(24 * 365 * 50));
        auto ration = std::make_shared<InstanceConsumableContentData>();
        ration->itemType = ItemType::InstanceConsumable;
        ration->itemID = "trail_ration";
        ration->displayName = "Trail Ration";
        ration->assetID = "trail_ration";
        ration->maxQuantity = 3;
        Codex::InstanceConsumableBook().SetContent({{"trail_ration", ration}});
        auto gold = std::make_shared<CurrencyContentData>(ItemType::Currency, "gold", "Gold", "gold");
        auto gems =
            std::make_shared<CurrencyContentData>(ItemType::Currency, "premium", "Starglass", "premium");
        Codex::CurrencyBook().SetContent({{"gold", gold}, {"premium", gems}});
    }

    engine::Node& LoadOnCanvas(std::string_view body) {
        // The body replaces the {} inside the UI node, so whatever a test passes becomes a child
        // of the stretched canvas.
        return Load(
            fmt::format(R"(<Scene><Node name="UI" anchor="stretch"><Canvas/>{}</Node></Scene>)", body));
    }

    static std::string TextOf(engine::Node& root, std::string_view path) {
        return root.Find(path)->GetComponent<engine::Text>()->GetText();
    }

    // Each time in overflow is one extra item beyond those held, and lasts until that time.
    std::shared_ptr<InstanceConsumableItem> Rations(std::int64_t held, std::vector<DateTime> overflow) {
        return MakeItem<InstanceConsumableItem>(
            InstanceConsumableStateData("trail_ration", ServerTime::Now(), held, std::move(overflow)));
    }

    static ItemQtyRef Gold(std::int64_t quantity) {
        return {ItemContentRef(ItemType::Currency, "gold"), quantity};
    }
};

TEST_F(ItemTiles, ATileReadsItsCountByHowItWasSetUp) {
    auto& ui = LoadOnCanvas(R"(<Node name="Tile" use="Prefab/UI/ItemTile"/>)");
    auto& tile = *ui.Find("Tile")->GetComponent<ItemTile>();
    const auto later = ServerTime::Now() + std::chrono::seconds(600);
    const auto earlier = ServerTime::Now() - std::chrono::seconds(600);
    // All cases run on one tile, so each set-up must replace what the one before it showed. The
    // second number of a consumable counts the live overflow: two entries end later and one ended
    // ten minutes ago, giving "3 + 2". Five held are shown as 5 although the record's maximum is
    // 3.
    const struct {
        std::function<void()> setUp;
        const char* name;
        const char* count;
    } cases[] = {
        {[&] { tile.Setup(Rations(5, {})); }, "Trail Ration", "5 + 0"},
        {[&] { tile.Setup(Rations(3, {later, later, earlier})); }, "Trail Ration", "3 + 2"},
        {[&] { tile.SetUpFromItemQtyRef(Gold(250)); }, "Gold", "250"},
        {[&] { tile.SetUpFromItemQtyRefWithProgress(Gold(3), 10); }, "Gold", "3/10"},
    };
    for (const auto& [setUp, name, count] : cases) {
        setUp();
        EXPECT_EQ(TextOf(ui, "Tile/Name"), name);
        EXPECT_EQ(TextOf(ui, "Tile/Quantity/Label"), count);
    }
    EXPECT_EQ(tile.ItemQtyRef(), Gold(3)) << "the last set-up's item is the one the info window gets";
    // A set-up that added a handler each time would leave four here, and one press would then act
    // four times.
    EXPECT_EQ(ui.Find("Tile")->GetComponent<engine::Button>()->OnClick.Count(), 1u)
        << "set up four times, one press handler";
}

TEST_F(ItemTiles, AnItemTheCodexLacksShowsItsIdAndTheErrorIcon) {
    auto& ui = LoadOnCanvas(R"(<Node name="Tile" use="Prefab/UI/ItemTile"/>
                               <Node name="QtyTile" use="Prefab/UI/ItemQtyRefTile"/>
                               <Node name="List" size="600 400" use="Prefab/UI/VerticalItemsList"/>)");
    // The codex books filled by the fixture hold no such equipment, so neither a name nor an icon
    // can be looked up.
    const ItemQtyRef unknown(ItemContentRef(ItemType::Equipment, "lost_relic"), 2);
    ui.Find("Tile")->GetComponent<ItemTile>()->SetUpFromItemQtyRef(unknown);
    ui.Find("QtyTile")->GetComponent<ItemQtyRefTile>()->Setup(unknown);
    ui.Find("List")->GetComponent<VerticalItemsList>()->SetUp(std::vector<ItemQtyRef>{unknown});
    // The list's first row is fetched after this frame and dereferenced at once, so it must exist
    // by then.
    Frame();
    auto& row = *ui.Find("List")->GetComponent<VerticalItemsList>()->Rows().RowAt(0);
    // Sprites are compared by address. This relies on the resource store giving the same object
    // each time "Error" is loaded.
    const auto error = app.Resources().Load<engine::Sprite>("Error");
    for (auto* name : {ui.Find("Tile/Name"), ui.Find("QtyTile/Name"), row.Find("Name")})
        EXPECT_EQ(name->GetComponent<engine::Text>()->GetText(), "lost_relic") << name->Path();
    for (auto* icon : {ui.Find("Tile/Icon"), ui.Find("QtyTile/Icon"), row.Find("Card/Icon")})
        EXPECT_EQ(icon->GetComponent<engine::Image>()->GetSprite(), error.get()) << icon->Path();
    EXPECT_EQ(TextOf(ui, "QtyTile/Quantity/Label"), "2");
    EXPECT_EQ(TextOf(row, "Quantity"), "x2");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ItemTiles, AGridShowsExactlyItsItemsAndKeepsItsTiles) {
    auto& ui = LoadOnCanvas(R"(<Node name="Grid" size="800 400">
                                 <GridLayoutGroup cellSize="160 160"/>
                                 <ItemList/>
                                 <RowList rowTemplate="#Grid/Tile"/>
                                 <Node name="Tile" use="Prefab/UI/ItemTile"/>
                               </Node>)");
    auto& grid = *ui.Find("Grid")->GetComponent<ItemList>();
    auto& rows = *ui.Find("Grid")->GetComponent<engine::RowList>();
    // The quantities 1, 2 and 3 tell the items apart when the tiles are read back.
    const std::vector<std::shared_ptr<Item>> three{Rations(1, {}), Rations(2, {}), Rations(3, {})};
    grid.Setup(three);
    grid.Setup({});
    // MadeRows counts the rows ever created, shown or not. It stays at 3 through the empty list,
    // while RowAt gives null for a row that is not shown.
    EXPECT_EQ(rows.MadeRows(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rows.RowAt(i), nullptr) << "nothing shown after an empty list";
    // Fewer items in another order: the first tile must now read 3 and the second 1, so reused
    // tiles have to be filled again, and the third stays hidden.
    grid.Setup({three[2], three[0]});
    EXPECT_EQ(rows.MadeRows(), 3u) << "the tiles are reused, none made";
    EXPECT_EQ(rows.RowAt<ItemTile>(0)->ItemQtyRef().quantity, 3);
    EXPECT_EQ(rows.RowAt<ItemTile>(1)->ItemQtyRef().quantity, 1);
    EXPECT_EQ(rows.RowAt(2), nullptr);
}

TEST_F(ItemTiles, ARowOfTilesWidensItsContentBy170ATileLess160) {
    auto& ui = LoadOnCanvas(
        R"(<Node name="Strip" use="Prefab/UI/HorizontalItemsList" anchor="center" size="600 200"/>)");
    auto& strip = *ui.Find("Strip")->GetComponent<HorizontalItemsList>();
    auto& content = *ui.Find("Strip/Content")->Rect();
    // The prefab's own width is taken before any set-up, and every later width is measured against
    // it.
    const float base = content.SizeDelta().x;
    // The extra width is 170 for each tile less 160: one tile gives 10, two give 180, four give
    // 520. No tiles give 0 and not -160. As the counts rise and fall on one strip, the width must
    // be worked out afresh from the base and not added to the last one.
    const struct {
        std::size_t count;
        float wider;
    } cases[] = {{1, 10}, {4, 520}, {2, 180}, {0, 0}};
    for (const auto& [count, wider] : cases) {
        strip.SetUp(std::vector<ItemQtyRef>(count, Gold(5)));
        EXPECT_FLOAT_EQ(content.SizeDelta().x, base + wider) << count << " tiles";
    }
    strip.SetUp({Gold(1), Gold(2), Gold(3)});
    auto& rows = *ui.Find("Strip/Content")->GetComponent<engine::RowList>();
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* tile = rows.RowAt(i)->Rect();
        EXPECT_EQ(tile->Size(), glm::vec2(160, 160));
        // Tiles are 160 wide and start 170 apart, which leaves a gap of 10: the three lie at 16,
        // 186 and 356.
        EXPECT_FLOAT_EQ(tile->AnchoredPosition().x, 16 + 170.0f * static_cast<float>(i));
    }
    // Four is the largest count of the cases above, so showing three afterwards needs no new tile.
    EXPECT_EQ(rows.MadeRows(), 4u) << "shown again, the strip reuses its tiles";
    Frame();
    Snapshot("item-strip");
}

TEST_F(ItemTiles, AVerticalListSizesItsContentAtOnceAndMakesSixRowsThenOneAFrame) {
    auto& ui = LoadOnCanvas(R"(<Node name="List" size="600 400" use="Prefab/UI/VerticalItemsList"/>)");
    auto& list = *ui.Find("List")->GetComponent<VerticalItemsList>();
    auto& content = *ui.Find("List/Content")->Rect();
    const float base = content.SizeDelta().y;
    // Quantities run from 1 to 8, so the row at index i can be recognised by the quantity i + 1.
    std::vector<ItemQtyRef> eight;
    for (int i = 1; i <= 8; ++i) eight.push_back(Gold(i));
    list.SetUp(eight);
    // Eight rows of 85 make 680. The full height is there before all the rows are, so the content
    // does not grow while the rest come in.
    EXPECT_FLOAT_EQ(content.SizeDelta().y, base + 680);
    auto& rows = list.Rows();
    // Counts rows from the top up to the first one not made yet. The bound is tested first, so no
    // row past the eighth is asked for.
    const auto made = [&] {
        std::size_t count = 0;
        while (count < 8 && rows.RowAt(count)) ++count;
        return count;
    };
    EXPECT_EQ(made(), 6u) << "rows 0 to 5 come with the call";
    // Positions are negative because y points up and the rows go down from the top: -8, -93, -178
    // and so on.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(rows.RowAt(i)->Rect()->AnchoredPosition().y, -8 - 85.0f * static_cast<float>(i));
    Frame();
    EXPECT_EQ(made(), 7u);
    EXPECT_EQ(rows.RowAt<VerticalItemsListItem>(6)->ItemDisplay()->Quantity(), 7);
    // The eighth row is still due when the list is destroyed, which makes this the moment to check
    // that the work stops. The plain reference rows must not be used after that, so the check goes
    // through a Ref, which is expected to turn false.
    engine::Ref<engine::RowList> gone(&rows);
    app.Destroy(*ui.Find("List"));
    Frames(3);  // Frames in which a list would make rows.
    EXPECT_FALSE(gone) << "a list that is gone makes no more rows";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

/// The window's scene set up with its asset, as the framework does when the window opens.
engine::Node& Open(engine::Application& app, const std::shared_ptr<IUIAsset>& asset) {
    // The scene and its first root must exist, as both are dereferenced unchecked.
    auto roots = engine::SceneLoader(app.Resources())
                     .LoadScene(*app.Resources().Locate("Scenes/ItemsReceived", {".xml"}));
    for (auto& root : roots) app.ActiveScene().AddRoot(root);
    return UIAssetRoot<>::Setup(*roots.front(), asset, false);
}

TEST_F(ItemTiles, TheItemsReceivedWindowShowsOneItemLargeAndOtherCountsAsAList) {
    // The rows column is the count in the list, not the count of items: a lone item is shown large
    // and leaves the list empty. No items at all count as "other", so the group for several shows
    // with zero rows.
    const struct {
        std::vector<ItemQtyRef> items;
        std::size_t rows;
    } cases[] = {{{Gold(1)}, 0},
                 {{Gold(250), ItemQtyRef(ItemContentRef(ItemType::Currency, "premium"), 5)}, 2},
                 {{}, 0}};
    for (const auto& [items, rows] : cases) {
        auto& window = Open(app, std::make_shared<ItemsReceivedWindowAsset>(items));
        Frame();
        const bool single = items.size() == 1;
        EXPECT_EQ(window.FindInSubtree("Single")->ActiveSelf(), single) << items.size();
        EXPECT_EQ(window.FindInSubtree("Multiple")->ActiveSelf(), !single) << items.size();
        if (single) {
            EXPECT_EQ(TextOf(*window.FindInSubtree("Single"), "Name"), "Gold");
            EXPECT_EQ(TextOf(*window.FindInSubtree("Single"), "Quantity"), "x1");
        }
        auto& list = window.FindInSubtree("List")->GetComponent<VerticalItemsList>()->Rows();
        EXPECT_EQ(list.Count(), rows);
        if (rows == 2) EXPECT_EQ(TextOf(*list.RowAt(1), "Name"), "Starglass");
        // Each case's window is gone before the next one opens.
        app.Destroy(window);
        Frame();
    }
}

TEST_F(ItemTiles, ContinueAndTheCloseButtonBothCloseTheItemsReceivedWindow) {
    for (const char* button : {"Continue", "CloseButton"}) {
        // A new asset and counter for each button, so that an exact count of 1 shows that this
        // button closes the window, and does so once.
        const auto asset =
            std::make_shared<ItemsReceivedWindowAsset>(std::vector<ItemQtyRef>{Gold(3), Gold(4)});
        int closed = 0;
        asset->OnClose.Add([&] { ++closed; });
        auto& window = Open(app, asset);
        // The click is sent only when the window has come to rest.
        WaitUntilStill("the window");
        Click(*window.FindInSubtree(button));
        EXPECT_EQ(closed, 1) << button;
        app.Destroy(window);
        Frame();
    }
}

TEST_F(ItemTiles, TheItemsReceivedWindowShowsALoneItemTheCodexLacksByItsIdAndTheErrorIcon) {
    const ItemQtyRef unknown(ItemContentRef(ItemType::Equipment, "lost_relic"), 1);
    auto& window = Open(app, std::make_shared<ItemsReceivedWindowAsset>(std::vector<ItemQtyRef>{unknown}));
    Frame();
    auto& single = *window.FindInSubtree("Single");
    // An assertion that stops the test, since the lines after it only make sense when the group
    // for one item is shown.
    ASSERT_TRUE(single.ActiveSelf());
    EXPECT_EQ(TextOf(single, "Name"), "lost_relic");
    EXPECT_EQ(TextOf(single, "Quantity"), "x1");
    EXPECT_EQ(single.Find("IconBacking/Icon")->GetComponent<engine::Image>()->GetSprite(),
              app.Resources().Load<engine::Sprite>("Error").get());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace corvel::testing
