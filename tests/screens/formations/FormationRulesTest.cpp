/*
 * Checks the rules around formations at three levels. Plain functions are called directly for the
 * save status and the icon names, a request is built and answered by hand without a server, and
 * the picker and the editor run over scenes loaded from the package. The window tests share a
 * fixture that fills the codex first; each test then calls Hold to put allies and formations in
 * the inventory before it opens a window. The status function returns in the last test, where it
 * judges the state the editor has made out of a stored list.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "client/requests/ItemRequests.h"
#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "screens/formations/FormationAllySelect.h"
#include "screens/formations/FormationInfoWindows.h"
#include "screens/formations/FormationWindow.h"
#include "screens/world/start/LocalLoginScene.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"

namespace corvel::testing {
namespace {

// The checks have an order: a null state, then an empty place, then the lock. {"a", ""} with a
// valid lock therefore reads as NotFull and not as InUse. An empty list is NotFull as well, though
// it holds no blank entry that a search could find.
TEST(FormationSaveStatus, NoStateIsAnErrorAnEmptyPlaceIsNotFullAndOnlyAValidLockIsInUse) {
    const auto state = [](std::vector<std::string> allies, std::optional<FormationInstanceLock> lock) {
        FormationStateData data;
        data.allies = std::move(allies);
        data.instanceLock = std::move(lock);
        return data;
    };
    // A lock counts only when it has both a run's id and the instance's id. The two locks after
    // this one each leave out one of them, and a full formation under either can still be saved.
    const FormationInstanceLock valid{InstanceRef{InstanceType::Solo, "run"}, "wolfden"};
    const FormationInstanceLock noRun{InstanceRef{InstanceType::Solo, std::string()}, "wolfden"};
    const FormationInstanceLock noContent{InstanceRef{InstanceType::Solo, "run"}, ""};
    const struct {
        const char* why;
        std::optional<FormationStateData> state;
        Formation::SaveStatus status;
    } cases[] = {
        {"no state", std::nullopt, Formation::SaveStatus::Error},
        {"no allies", state({}, std::nullopt), Formation::SaveStatus::NotFull},
        {"an empty place", state({"a", "", "c"}, std::nullopt), Formation::SaveStatus::NotFull},
        {"an empty place comes before the lock", state({"a", ""}, valid), Formation::SaveStatus::NotFull},
        {"full and held by a run", state({"a", "b"}, valid), Formation::SaveStatus::InUse},
        {"a lock without a run's id", state({"a", "b"}, noRun), Formation::SaveStatus::OK},
        {"a lock without the instance's id", state({"a", "b"}, noContent), Formation::SaveStatus::OK},
        {"full and free", state({"a"}, std::nullopt), Formation::SaveStatus::OK},
    };
    // The optional turns into a pointer here, so std::nullopt reaches the function as null, which
    // is the "no state" case.
    for (const auto& [why, data, status] : cases)
        EXPECT_EQ(Formation::CanSaveFormation(data ? &*data : nullptr), status) << why;
}

// The enum's type picks the overload, so None gives a different icon for each of the four
// criteria. A set value gives its own name in lower case, which has to match the sprite's name
// exactly: Dwarf becomes "dwarf".
TEST(FormationRestrictionTileIcons, AnUnrestrictedCriterionShowsItsAnyIconAndASetOneItsLowerCaseName) {
    EXPECT_EQ(FormationRestrictionTile::SpriteNameOf(FighterRace::None), "any-race");
    EXPECT_EQ(FormationRestrictionTile::SpriteNameOf(FighterClass::None), "any-class");
    EXPECT_EQ(FormationRestrictionTile::SpriteNameOf(FighterRole::None), "any-role");
    EXPECT_EQ(FormationRestrictionTile::SpriteNameOf(FighterSource::None), "any-source");
    EXPECT_EQ(FormationRestrictionTile::SpriteNameOf(FighterRace::Dwarf), "dwarf");
    EXPECT_EQ(FormationRestrictionTile::SpriteNameOf(FighterClass::Knight), "knight");
    EXPECT_EQ(FormationRestrictionTile::SpriteNameOf(FighterRole::Defense), "defense");
    EXPECT_EQ(FormationRestrictionTile::SpriteNameOf(FighterSource::Magic), "magic");
}

TEST(SaveFormationRequest,
     SendsEveryPlaceInOrderWithTheEmptyOnesAndCountsAnAnswerWithoutAFormationAsRefused) {
    // The blank second place must be sent as an empty string. Were it dropped, torvik would move
    // from the third place to the second.
    SaveFormationRequest request("iron_wedge", true, {"brannoc", "", "torvik"});
    const auto& sent = request.RequestParameters();
    EXPECT_EQ(sent.GetUtfString(ParameterConstants::FORMATION_ID), "iron_wedge");
    EXPECT_TRUE(sent.GetBool(ParameterConstants::FORMATION_FAVORITE));
    EXPECT_EQ(sent.GetUtfStringArray(ParameterConstants::FORMATION_ALLIES),
              (std::vector<std::string>{"brannoc", "", "torvik"}));

    // The answers are passed to HandleResponse directly, so both outcomes run synchronously and
    // can be counted right after the call.
    std::vector<std::int16_t> refusals;
    int saved = 0;
    request.OnSaveError.Add([&](std::int16_t code, const auto&) { refusals.push_back(code); });
    request.OnSaved.Add([&] { ++saved; });
    // An object without the formation key raises the error event once, with code -400, and leaves
    // the saved event silent.
    request.HandleResponse(VarnObject{});
    EXPECT_EQ(refusals, std::vector<std::int16_t>{-400});
    EXPECT_EQ(saved, 0);

    // An empty formation object is enough for a save, so it is the key's presence that decides.
    // The counter still stands at 0 from the refused request, so the 1 below comes from this
    // answer alone.
    SaveFormationRequest answered("iron_wedge", false, {});
    answered.OnSaved.Add([&] { ++saved; });
    VarnObject answer;
    VarnObjectExtensions::PutJsonText(answer, ParameterConstants::FORMATION, "{}");
    answered.HandleResponse(answer);
    EXPECT_EQ(saved, 1);
}

/// The editor and the picker over the package's scenes, with three allies held: Kell the human knight,
/// Ria the elf ranger and Nobody, of no race or class.
class FormationWindows : public PackageTest {
protected:
    // The UI root has to be in the scene before UIManager is initialized, and the login scene is
    // awaited so that the editor has a scene to open in. The codex is filled last, ahead of the
    // items that Hold makes from the same ids. Nobody's entry leaves out class, race and role,
    // which makes it the ally that fails each criterion that is set.
    FormationWindows() {
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        WaitForScene();
        Codex::AllyBook().Load(R"({
            "kell": {"itemType": "Ally", "itemID": "kell", "displayName": "Kell", "assetID": "kell",
                     "fighterClass": "Knight", "race": "Human", "role": "Defense", "battleAssetID": "kell"},
            "ria": {"itemType": "Ally", "itemID": "ria", "displayName": "Ria", "assetID": "ria",
                    "fighterClass": "Ranger", "race": "Elf", "role": "Attack", "battleAssetID": "ria"},
            "nobody": {"itemType": "Ally", "itemID": "nobody", "displayName": "Nobody", "assetID": "nobody",
                       "battleAssetID": "nobody"}})");
        // One place without restrictions. The number of copies in a formation's list is its number
        // of places, so pair has two and trio has three.
        const std::string free = R"({"raceRestriction": "None", "classRestriction": "None",
            "roleRestriction": "None", "sourceRestriction": "None", "allyRestriction": ""})";
        // This text goes through fmt::format, so a literal brace is written twice and {0} stands
        // for the unrestricted place above.
        Codex::FormationBook().Load(fmt::format(R"({{
            "pair": {{"itemType": "Formation", "itemID": "pair", "displayName": "Pair", "assetID": "pair",
                     "description": "", "cost": 0, "restrictions": [{0}, {0}]}},
            "trio": {{"itemType": "Formation", "itemID": "trio", "displayName": "Trio", "assetID": "trio",
                     "description": "", "cost": 0, "restrictions": [{0}, {0}, {0}]}}}})",
                                                free));
    }

    /// The three allies and the formations with these stored places.
    void Hold(std::vector<std::string> pair, std::vector<std::string> trio) {
        // Allies and formations go into one list and are handed to the inventory together. The
        // stored places may be more or fewer than the formation has restrictions; the editor test
        // depends on being able to store such lists.
        std::vector<std::shared_ptr<ItemStateData>> held;
        for (const auto* id : {"kell", "ria", "nobody"}) {
            auto ally = std::make_shared<AllyStateData>();
            ally->itemRef = ItemContentRef(ItemType::Ally, std::string(id));
            ally->allyID = id;
            ally->quantity = 1;
            held.push_back(ally);
        }
        // Pair is put in before trio. The editor test expects pair to be the formation chosen at
        // first and trio to be the second row.
        for (auto& [id, allies] : {std::pair{"pair", pair}, std::pair{"trio", trio}}) {
            auto formation = std::make_shared<FormationStateData>();
            formation->itemRef = ItemContentRef(ItemType::Formation, std::string(id));
            formation->quantity = 1;
            formation->allies = allies;
            held.push_back(formation);
        }
        Corvel2::Instance().inventory().SetAllItems(Inventory::CreateItemList(held));
    }

    // Reads the ids through each item's content, so an ally whose id has no entry in the codex
    // could not be listed here.
    static std::vector<std::string> IdsOf(const std::vector<std::shared_ptr<AllyItem>>& allies) {
        std::vector<std::string> ids;
        for (const auto& ally : allies) ids.push_back(ally->ItemContentData()->itemID);
        return ids;
    }
};

// A required ally replaces the other criteria: Kell is human, yet he is the one candidate for a
// place that asks for an elf and names him. Without a required ally the criteria are joined, so
// "elf knights" finds nobody, since Ria is a ranger and Kell is human. Nobody is listed only where
// nothing is restricted.
TEST_F(FormationWindows, ThePickerHonoursARequiredAllyAloneAndOtherwiseEveryCriterion) {
    Hold({}, {});
    const auto restriction = [](FighterRace race, FighterClass fighterClass, std::string ally) {
        FormationRestriction made;
        made.raceRestriction = race;
        made.classRestriction = fighterClass;
        made.allyRestriction = std::move(ally);
        return made;
    };
    const struct {
        const char* why;
        FormationRestriction restriction;
        std::vector<std::string> listed;
    } cases[] = {
        {"no restriction", restriction(FighterRace::None, FighterClass::None, ""), {"kell", "ria", "nobody"}},
        {"elves", restriction(FighterRace::Elf, FighterClass::None, ""), {"ria"}},
        {"elf knights", restriction(FighterRace::Elf, FighterClass::Knight, ""), {}},
        {"Kell, though he is no elf", restriction(FighterRace::Elf, FighterClass::None, "kell"), {"kell"}},
        {"an ally not held", restriction(FighterRace::None, FighterClass::None, "stranger"), {}},
    };
    for (const auto& [why, slot, listed] : cases) {
        FormationAllySelectUIAsset picker(slot, {});
        // The order is compared too: the picker lists the allies in the order in which Hold put
        // them in.
        EXPECT_EQ(IdsOf(picker.Candidates()), listed) << why;
    }
}

TEST_F(FormationWindows, AStoredListOfAnotherLengthIsPaddedOrCutToThePlaces) {
    // Pair stores three ids for its two places, and trio stores one id for its three.
    Hold({"kell", "ria", "nobody"}, {"kell"});
    auto editor = FormationWindowAsset::CreateAndShowInScene();
    auto* node = OpenedWindow<Formation>();
    // Asserted, because the lines after it go through the node.
    ASSERT_NE(node, nullptr);
    auto* window = node->GetComponent<Formation>();
    // The first formation is chosen: its third id has no place.
    EXPECT_EQ(window->CurrentFormationState()->allies, (std::vector<std::string>{"kell", "ria"}));
    // There is one tile for each place the formation has, not for each id that was stored.
    EXPECT_EQ(window->Tiles().size(), 2u);
    // With nobody cut off, both places of pair are filled, so the shortened formation can be
    // saved.
    EXPECT_EQ(Formation::CanSaveFormation(window->CurrentFormationState().get()), Formation::SaveStatus::OK);

    auto rows = window->Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Raises the row's event by hand with the row as its argument, so the editor's own handler
    // makes the switch without a click.
    rows[1]->OnSelectFormation.Raise(*rows[1]);
    EXPECT_EQ(window->CurrentFormationState()->allies, (std::vector<std::string>{"kell", "", ""}));
    EXPECT_EQ(window->Tiles().size(), 3u);
    // The places added as padding are empty strings, the same form the save check reads as an
    // empty place. A short stored list therefore can't be saved until it is filled.
    EXPECT_EQ(Formation::CanSaveFormation(window->CurrentFormationState().get()),
              Formation::SaveStatus::NotFull);
    editor->Close();
}

}  // namespace
}  // namespace corvel::testing
