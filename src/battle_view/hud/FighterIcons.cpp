/*
 * Turns a fighter's trait into a picture. Each component passes its image and value to the
 * overload for that trait type, which picks the matching system sheet, and all four overloads end
 * in the one template that finds the sprite by name. Nothing is stored between calls, so a trait
 * that changes must be set again.
 */
#include "battle_view/hud/FighterIcons.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "assets/content/SpriteAsset.h"
#include "assets/content/SystemAssets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {

namespace {
// A null image is ignored. None returns before the sheet is used, so the former sprite stays on
// the hidden image.
template <class E>
void ShowTrait(engine::Image* image, E value, const std::shared_ptr<SpritesheetAsset>& sheet) {
    if (!image) return;
    if (value == E::None) {
        image->SetEnabled(false);
        return;
    }
    std::string name = engine::EnumName(value);
    // A member spelled Abc is looked up as "abc". The unsigned char parameter matters because
    // tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The sheets are none when the icon archive could not be had: the image then shows no sprite.
    image->SetSprite(sheet ? sheet->Item(name) : nullptr);
    // Needed after an earlier None, which left the image switched off.
    image->SetEnabled(true);
}
}  // namespace

void ShowFighterTraitIcon(engine::Image* image, FighterClass value) {
    ShowTrait(image, value, SystemAssets::Instance().ClassIcons());
}
void ShowFighterTraitIcon(engine::Image* image, FighterRace value) {
    ShowTrait(image, value, SystemAssets::Instance().RaceIcons());
}
void ShowFighterTraitIcon(engine::Image* image, FighterRole value) {
    ShowTrait(image, value, SystemAssets::Instance().RoleIcons());
}
void ShowFighterTraitIcon(engine::Image* image, FighterSource value) {
    ShowTrait(image, value, SystemAssets::Instance().SourceIcons());
}

void FighterClassIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("classImage", classImage);
}
void FighterClassIcon::SetClass(FighterClass value) {
    ShowFighterTraitIcon(classImage.Get(), value);
}

void FighterRaceIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("raceImage", raceImage);
}
void FighterRaceIcon::SetRace(FighterRace value) {
    ShowFighterTraitIcon(raceImage.Get(), value);
}

void FighterRoleIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("roleImage", roleImage);
}
void FighterRoleIcon::SetRole(FighterRole value) {
    ShowFighterTraitIcon(roleImage.Get(), value);
}

void FighterSourceIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("sourceImage", sourceImage);
}
void FighterSourceIcon::SetSource(FighterSource value) {
    ShowFighterTraitIcon(sourceImage.Get(), value);
}

}  // namespace corvel
