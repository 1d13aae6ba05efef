#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/Stats.h"
#include "data/character/Appearance.h"
#include "data/character/CharacterData.h"
#include "engine/async/Task.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"

namespace corvel::engine {
class Node;
class Sprite;
}  // namespace corvel::engine

namespace corvel {

/// Anything that can put a character figure into a scene or a layout: a dressed paper doll, the player's
/// own hero, an animated figure from the ally or monster archives, or a flat picture. NPC assets carry one
/// of these descriptions; they keep no reference to the figures made from them.
class IAvatar {
public:
    virtual ~IAvatar() = default;

    /// Loads what the figure needs and places it under parent; asGraphic asks for a figure drawn inside
    /// a UI layout.
    virtual engine::Task<> LoadAndInstantiate(engine::Ref<engine::Node> parent, bool asGraphic) const = 0;
    /// Fetches the figure's archives ahead of time; toMemory also loads the assets, suppressLoading keeps
    /// the downloads off the loading screen.
    virtual engine::Task<> Preload(bool toMemory, bool suppressLoading) const = 0;
};

/// A paper doll described by a look and the equipment it wears.
class PaperDollAvatar final : public IAvatar {
public:
    Gender gender = Gender::None;
    std::int32_t skinID = 0;
    std::int32_t headID = 0;
    std::int32_t hairColorID = 0;
    std::int32_t hairID = 0;
    /// Equipment content ids.
    std::vector<std::string> equipment;

    /// A look and equipment as a paper doll reads them; it knows no name, level or stats.
    class PaperDollAvatarVisualData final : public ICharacterVisualData {
    public:
        PaperDollAvatarVisualData(AppearanceData appearance, EquippableSlots equippable)
            : appearance(appearance), equippable(std::move(equippable)) {}
        std::optional<AppearanceData> GetAppearance() const override { return appearance; }
        EquippableSlots GetEquippableSlots() const override { return equippable; }
        /// These three throw std::logic_error.
        std::string GetName() const override;
        std::int32_t GetLevel() const override;
        std::map<StatType, std::int64_t> GetStats() const override;

        AppearanceData appearance;
        EquippableSlots equippable;
    };

    /// A new look of the five look fields.
    AppearanceData Appearance() const;
    void SetAppearance(const AppearanceData& appearance);
    /// The look, with each equipment id that the equipment book knows in the slot it names.
    std::shared_ptr<PaperDollAvatarVisualData> VisualData() const;

    engine::Task<> LoadAndInstantiate(engine::Ref<engine::Node> parent, bool asGraphic) const override;
    engine::Task<> Preload(bool toMemory, bool suppressLoading) const override;
};

/// The player's own hero, whatever it looks like at the time it is shown.
class PlayerAvatar final : public IAvatar {
public:
    /// The one player avatar of the run.
    static const std::shared_ptr<PlayerAvatar>& Instance();

    /// The player's character as it looks at the time of the call.
    static std::shared_ptr<const ICharacterVisualData> CurrentLook();

    engine::Task<> LoadAndInstantiate(engine::Ref<engine::Node> parent, bool asGraphic) const override;
    engine::Task<> Preload(bool toMemory, bool suppressLoading) const override;
};

/// Which archives an animated figure comes from.
CORVEL_ENUM(SkeletalAvatarBundle, std::int32_t, Ally = 0, Monster = 1)

/// An animated figure from the ally or monster archives.
class SkeletalAvatar final : public IAvatar {
public:
    using AssetBundle = SkeletalAvatarBundle;

    AssetBundle assetBundle = AssetBundle::Ally;
    std::string assetID;

    /// "ally_" or "monster_" followed by the id, in lower case; none for any other kind of archive.
    std::optional<std::string> GetBundleName() const;

    /// Fetches the figure's archive ahead of time (see AvatarUtil::PreloadBundle); nothing for an archive
    /// of no kind.
    engine::Task<> Preload(bool toMemory, bool suppressLoading) const override;
    /// Places the figure under parent (see AvatarUtil::LoadAndInstantiateSkeletalFighter); nothing for an
    /// archive of no kind.
    engine::Task<> LoadAndInstantiate(engine::Ref<engine::Node> parent, bool asGraphic) const override;
};

/// A flat picture.
class SpriteAvatar final : public IAvatar {
public:
    std::shared_ptr<engine::Sprite> avatarSprite;

    /// A picture has nothing to fetch: done at once.
    engine::Task<> Preload(bool toMemory, bool suppressLoading) const override;
    /// Places a UI picture "Sprite" under parent, its aspect kept, with the region that text avoids;
    /// done at once.
    engine::Task<> LoadAndInstantiate(engine::Ref<engine::Node> parent, bool asGraphic) const override;
};

}  // namespace corvel
