/*
 * Turns the ids of a character's look into colours and pictures on the figure's sprite layers. The
 * tables of heads, hairs and colours are built at static initialization, and an id is a zero-based
 * position in one of them. The single-id setters and UpdateAppearance store their values and then
 * end in UpdateApperance, which reads the stored ids again and repaints skin, hair and face.
 * Missing layers are skipped, and a missing picture asset empties its layer.
 */
#include "assets/avatars/AvatarAppearance.h"

#include <algorithm>

#include <fmt/format.h>

#include "assets/content/HairAsset.h"
#include "assets/content/SpriteAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace corvel {
namespace {

// Maps channels from 0-255 to 0-1 with full alpha: 255 gives 1.0 and 84 gives about 0.33.
engine::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

template <class Entry>
std::vector<Entry> Numbered(std::string_view word, int count) {
    std::vector<Entry> entries;
    // Names count from 1 while positions count from 0, so id 0 is "Head1", shown as "Head 1", and
    // id 4 is "Head5".
    for (int i = 1; i <= count; ++i)
        entries.push_back({fmt::format("{}{}", word, i), fmt::format("{} {}", word, i)});
    return entries;
}

/// An id as a position in a table of that size; looks from other players may hold any number.
int Clamped(int id, std::size_t size) {
    // The table must hold at least one entry, since std::clamp needs an upper bound that is not
    // below 0. With five heads, 9 becomes 4 and -3 becomes 0.
    return std::clamp(id, 0, static_cast<int>(size) - 1);
}

void SetPicture(engine::SpriteRenderer* layer, std::shared_ptr<engine::Sprite> sprite) {
    if (layer) layer->SetSprite(std::move(sprite));
}

void SetColor(engine::SpriteRenderer* layer, const engine::Color& color) {
    if (layer) layer->SetColor(color);
}

}  // namespace

const std::vector<AvatarAppearance::Head> AvatarAppearance::Head::Heads = Numbered<Head>("Head", 5);
const std::vector<AvatarAppearance::Hair> AvatarAppearance::Hair::Hairs = Numbered<Hair>("Hair", 9);

const std::vector<AvatarAppearance::HairColor> AvatarAppearance::HairColor::Colors = {
    {Rgb(255, 255, 255)}, {Rgb(223, 218, 154)}, {Rgb(180, 176, 111)}, {Rgb(141, 137, 74)},
    {Rgb(218, 163, 150)}, {Rgb(189, 120, 104)}, {Rgb(144, 87, 73)},   {Rgb(112, 46, 31)},
    {Rgb(240, 185, 134)}, {Rgb(178, 135, 95)},  {Rgb(137, 99, 65)},   {Rgb(84, 62, 42)},
};

const std::vector<AvatarAppearance::SkinColor> AvatarAppearance::SkinColor::Colors = {
    {Rgb(255, 255, 255), Rgb(255, 255, 255)}, {Rgb(246, 217, 217), Rgb(214, 255, 255)},
    {Rgb(255, 206, 180), Rgb(153, 211, 231)}, {Rgb(255, 228, 180), Rgb(153, 211, 231)},
    {Rgb(255, 195, 170), Rgb(156, 231, 231)}, {Rgb(225, 172, 150), Rgb(112, 221, 221)},
    {Rgb(195, 149, 130), Rgb(88, 199, 199)},  {Rgb(165, 126, 110), Rgb(72, 176, 191)},
    {Rgb(135, 103, 90), Rgb(42, 158, 174)},   {Rgb(105, 80, 70), Rgb(47, 100, 137)},
    {Rgb(75, 57, 50), Rgb(43, 78, 118)},
};

void AvatarAppearance::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("hairAssets", hairAssets);
    fields("headAssets", headAssets);
    fields("face", face);
    fields("hair", hair);
    fields("hairBack", hairBack);
    fields("bodySprites", bodySprites);
    fields("highlightSprites", highlightSprites);
    fields.Optional("gender", gender);
    // The ids are exchanged here without clamping, so loaded values may lie outside the tables
    // until drawing clamps them.
    fields.Optional("skinID", skinID);
    fields.Optional("headID", headID);
    fields.Optional("hairColorID", hairColorID);
    fields.Optional("hairID", hairID);
}

void AvatarAppearance::SetSkinID(int value) {
    skinID = Clamped(value, SkinColor::Colors.size());
    UpdateApperance();
}

void AvatarAppearance::SetHeadID(int value) {
    headID = Clamped(value, Head::Heads.size());
    UpdateApperance();
}

void AvatarAppearance::SetHairColorID(int value) {
    hairColorID = Clamped(value, HairColor::Colors.size());
    UpdateApperance();
}

void AvatarAppearance::SetHairID(int value) {
    hairID = Clamped(value, Hair::Hairs.size());
    UpdateApperance();
}

void AvatarAppearance::UpdateAppearance(const AppearanceData& appearance) {
    gender = appearance.gender;
    skinID = appearance.skinID;
    headID = appearance.headID;
    hairColorID = appearance.hairColorID;
    hairID = appearance.hairID;
    UpdateApperance();
}

void AvatarAppearance::UpdateApperance() {
    // Clamping works on a copy and leaves the field alone: a stored skinID of 40 is drawn with row
    // 10, the last of eleven, while SkinID() still returns 40.
    const auto& skin = SkinColor::Colors[Clamped(skinID, SkinColor::Colors.size())];
    UpdateSkinColors(skin.BodyColor, skin.HighlightColor);
    UpdateHairColor(HairColor::Colors[Clamped(hairColorID, HairColor::Colors.size())].Color);
    LoadHead();
    LoadHair();
}

void AvatarAppearance::UpdateSkinColors(const engine::Color& bodyColor, const engine::Color& highlightColor) {
    for (const auto& layer : bodySprites) SetColor(layer.Get(), bodyColor);
    for (const auto& layer : highlightSprites) SetColor(layer.Get(), highlightColor);
}

void AvatarAppearance::UpdateHairColor(const engine::Color& color) {
    SetColor(hair.Get(), color);
    SetColor(hairBack.Get(), color);
}

void AvatarAppearance::LoadHead() {
    const auto& name = Head::Heads[Clamped(headID, Head::Heads.size())].AssetName;
    auto* sheet = headAssets.Get();
    SetPicture(face.Get(), sheet ? sheet->Item(name) : nullptr);
}

void AvatarAppearance::LoadHair() {
    const auto& name = Hair::Hairs[Clamped(hairID, Hair::Hairs.size())].AssetName;
    const auto* style = hairAssets ? hairAssets->Item(name) : nullptr;
    // Both layers are written on each load, so a back picture from the former style cannot remain
    // behind the new front.
    SetPicture(hair.Get(), style ? style->GetSprite(HairAsset::Location::Front) : nullptr);
    SetPicture(hairBack.Get(), style ? style->GetSprite(HairAsset::Location::Back) : nullptr);
}

void AvatarAppearance::ShowHair(bool visible) {
    // This switches the layers' nodes, not their sprites, so LoadHair can change the style while
    // the hair is hidden without bringing it into view.
    if (auto* front = hair.Get()) front->Owner().SetActive(visible);
    if (auto* back = hairBack.Get()) back->Owner().SetActive(visible);
}

}  // namespace corvel
