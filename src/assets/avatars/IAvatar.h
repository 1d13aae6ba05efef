#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/character/Appearance.h"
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

    /// A new look of the five look fields.
    AppearanceData Appearance() const;
    void SetAppearance(const AppearanceData& appearance);
};

/// The player's own hero, whatever it looks like at the time it is shown.
class PlayerAvatar final : public IAvatar {
public:
    /// The one player avatar of the run.
    static const std::shared_ptr<PlayerAvatar>& Instance();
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
    engine::Task<> Preload(bool toMemory, bool suppressLoading) const;
    /// Places the figure under parent (see AvatarUtil::LoadAndInstantiateSkeletalFighter); nothing for an
    /// archive of no kind.
    engine::Task<> LoadAndInstantiate(engine::Ref<engine::Node> parent, bool asGraphic) const;
};

/// A flat picture.
class SpriteAvatar final : public IAvatar {
public:
    std::shared_ptr<engine::Sprite> avatarSprite;

    /// A picture has nothing to fetch: done at once.
    engine::Task<> Preload(bool toMemory, bool suppressLoading) const;
};

}  // namespace corvel
