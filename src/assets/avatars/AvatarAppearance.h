#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/character/Appearance.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {
class SpriteRenderer;
}

namespace corvel {

class HairAsset;
class SpritesheetAsset;

/// Draws a paper doll's own look: the skin colours on its body and highlight layers, the face, and the
/// front and back hair in their colour. A look is four positions in the class-wide tables below. Looks
/// from the server are stored as they come; drawing clamps them into the tables.
class AvatarAppearance final : public engine::Component {
public:
    struct Head {
        std::string AssetName;
        std::string DisplayName;
        /// "Head1" to "Head5".
        static const std::vector<Head> Heads;
    };
    struct Hair {
        std::string AssetName;
        std::string DisplayName;
        /// "Hair1" to "Hair9".
        static const std::vector<Hair> Hairs;
    };
    struct HairColor {
        engine::Color Color;
        static const std::vector<HairColor> Colors;
    };
    struct SkinColor {
        engine::Color BodyColor;
        engine::Color HighlightColor;
        static const std::vector<SkinColor> Colors;
    };

    void Describe(engine::Fields& fields) override;

    int SkinID() const { return skinID; }
    int HeadID() const { return headID; }
    int HairColorID() const { return hairColorID; }
    int HairID() const { return hairID; }
    corvel::Gender Gender() const { return gender; }
    /// Each setter clamps into its table, stores and redraws.
    void SetSkinID(int value);
    void SetHeadID(int value);
    void SetHairColorID(int value);
    void SetHairID(int value);

    /// Takes the look's five values as they are, then redraws.
    void UpdateAppearance(const AppearanceData& appearance);
    /// Redraws from the stored ids: skin, hair colour, head, hair.
    void UpdateApperance();
    void UpdateSkinColors(const engine::Color& bodyColor, const engine::Color& highlightColor);
    void UpdateHairColor(const engine::Color& color);
    void LoadHead();
    /// Shows the style's front and back pictures; no picture for a style the hair asset lacks.
    void LoadHair();
    /// Shows or hides both hair layers; head gear that covers the hair hides it.
    void ShowHair(bool visible);

    engine::SpriteRenderer* Face() const { return face.Get(); }
    engine::SpriteRenderer* HairFront() const { return hair.Get(); }
    engine::SpriteRenderer* HairBack() const { return hairBack.Get(); }

private:
    engine::Ref<HairAsset> hairAssets;
    engine::Ref<SpritesheetAsset> headAssets;
    engine::Ref<engine::SpriteRenderer> face;
    engine::Ref<engine::SpriteRenderer> hair;
    engine::Ref<engine::SpriteRenderer> hairBack;
    std::vector<engine::Ref<engine::SpriteRenderer>> bodySprites;
    std::vector<engine::Ref<engine::SpriteRenderer>> highlightSprites;
    corvel::Gender gender = corvel::Gender::None;
    int skinID = 0;
    int headID = 0;
    int hairColorID = 0;
    int hairID = 0;
};

}  // namespace corvel
