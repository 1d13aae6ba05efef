/*
 * Fills two read-only windows, one for a formation and one for a titled list of items. Each
 * OnSetup reads its asset and leaves the scene as placed when there is nothing to show. A
 * formation gets one tile per restriction, and the tile shows either the required ally's portrait
 * or four trait icons. Those icons come from the SystemAssets sheets, under sprite names derived
 * from the enum values.
 */
#include "screens/formations/FormationInfoWindows.h"

#include <algorithm>
#include <cctype>

#include "assets/content/SpriteAsset.h"
#include "assets/content/SystemAssets.h"
#include "assets/icons/PortraitIconUtil.h"
#include "data/codex/Codex.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/items/VerticalItemsList.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

namespace {

// Gives the sprite name for a trait: the passed name for None, else the enumerator's name in lower
// case, so one named "Fire" asks for "fire". Renaming an enumerator therefore changes which sprite
// is looked up.
template <class E>
std::string SpriteName(E value, std::string_view any) {
    if (value == E::None) return std::string(any);
    std::string name = engine::EnumName(value);
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

/// Always shows the image; without the sheet or its sprite it shows no picture.
void ShowSprite(engine::Image& image, const std::shared_ptr<SpritesheetAsset>& sheet,
                const std::string& name) {
    image.SetSprite(sheet ? sheet->Item(name) : nullptr);
    image.SetEnabled(true);
}

}  // namespace

// ---- FormationRestrictionTile ----

void FormationRestrictionTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

// The four overloads differ just in the name they give None; the enum's type selects the right
// one.
std::string FormationRestrictionTile::SpriteNameOf(FighterRace value) {
    return SpriteName(value, FormationRestriction::ANY_RACE);
}
std::string FormationRestrictionTile::SpriteNameOf(FighterClass value) {
    return SpriteName(value, FormationRestriction::ANY_CLASS);
}
std::string FormationRestrictionTile::SpriteNameOf(FighterRole value) {
    return SpriteName(value, FormationRestriction::ANY_ROLE);
}
std::string FormationRestrictionTile::SpriteNameOf(FighterSource value) {
    return SpriteName(value, FormationRestriction::ANY_SOURCE);
}

void FormationRestrictionTile::Setup(const FormationRestriction& restriction) {
    if (!restriction.allyRestriction.empty()) {
        // An ally the codex does not know falls back to the place's other criteria.
        if (const auto ally = Codex::AllyBook().Lookup(restriction.allyRestriction)) {
            // Both holders are switched here and in SetupRestrictions, so a tile that is set up
            // again never shows portrait and traits together.
            allyIconHolder->SetActive(true);
            restrictionsHolder->SetActive(false);
            AllyIconUtil::TryRequestAndDrawPortrait(*ally, allyPortrait.Get());
            // Going on would let SetupRestrictions hide the portrait again.
            return;
        }
    }
    SetupRestrictions(restriction);
}

// Ignores allyRestriction: a direct call shows the four criteria even for a place that requires
// one ally.
void FormationRestrictionTile::SetupRestrictions(const FormationRestriction& restriction) {
    allyIconHolder->SetActive(false);
    restrictionsHolder->SetActive(true);
    SetRace(restriction.raceRestriction);
    SetClass(restriction.classRestriction);
    SetRole(restriction.roleRestriction);
    SetSource(restriction.sourceRestriction);
}

// The four trait setters change their image alone. On a tile that shows a portrait the change
// stays hidden, because the holder of the traits is inactive.
void FormationRestrictionTile::SetRace(FighterRace value) {
    ShowSprite(*raceImage, SystemAssets::Instance().RaceIcons(), SpriteNameOf(value));
}
void FormationRestrictionTile::SetClass(FighterClass value) {
    ShowSprite(*classImage, SystemAssets::Instance().ClassIcons(), SpriteNameOf(value));
}
void FormationRestrictionTile::SetRole(FighterRole value) {
    ShowSprite(*roleImage, SystemAssets::Instance().RoleIcons(), SpriteNameOf(value));
}
void FormationRestrictionTile::SetSource(FighterSource value) {
    ShowSprite(*sourceImage, SystemAssets::Instance().SourceIcons(), SpriteNameOf(value));
}

// ---- FormationItemInfoWindow ----

void FormationItemInfoWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void FormationItemInfoWindow::OnSetup() {
    const auto asset = TypedAsset();
    // Covers both a missing asset and an asset created with a null formation; either leaves the
    // window as placed.
    const auto formation = asset ? asset->FormationItem : nullptr;
    if (!formation) return;
    // A formation without a list of restrictions is treated as one with no places, so no tile is
    // made.
    const auto restrictions = formation->restrictions.value_or(std::vector<FormationRestriction>{});
    restrictionTileParent->Show<FormationRestrictionTile>(
        restrictions, [](FormationRestrictionTile& tile, const FormationRestriction& restriction) {
            tile.Setup(restriction);
        });
    // Escaping makes characters that would read as rich-text markup appear as written. The
    // description below is passed on unescaped.
    formationName->SetTitle(engine::RichText::Escape(formation->displayName));
    formationDescription->SetText(formation->description);
}

// ---- ItemSetInfoWindow ----

void ItemSetInfoWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    // Binds the scene's "Close" action to the asset, which closes itself.
    fields.Action("Close", OnAsset(&ItemSetInfoWindowAsset::OnClickClose));
}

void ItemSetInfoWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    // The title is free text from the asset's creator, so it is escaped like a formation's name.
    setTitle->SetTitle(engine::RichText::Escape(asset->Title));
    verticalItemsList->SetUp(asset->ItemDisplays);
}

}  // namespace corvel
