#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace corvel::engine {
class Sprite;
}

namespace corvel {

class IAvatar;
class PaperDollAvatar;
class SkeletalAvatar;
class SpriteAvatar;

CORVEL_ENUM(NPCAvatarType, std::int32_t, None = 0, PaperDoll = 1, Skeletal = 2, Player = 3, Sprite = 4)

/// What gives a non-player character its picture: one avatar of any kind, the default background of its
/// dialogue, and where its headshot is cut from.
class NPCAsset final : public engine::Object {
public:
    using AvatarType = NPCAvatarType;

    AvatarType avatarType = AvatarType::None;
    std::shared_ptr<PaperDollAvatar> paperDollAvatar;
    std::shared_ptr<SkeletalAvatar> skeletalAvatar;
    std::shared_ptr<SpriteAvatar> spriteAvatar;
    /// The town asset shown behind its dialogue, unless the NPC's own content names another.
    std::string background;
    std::shared_ptr<engine::Sprite> headshotOverride;
    glm::vec2 headshotCenter{0.5f, 0.66f};
    float headshotScale = 1;

    /// The avatar of the kind that avatarType names; the player's own for Player; none for None.
    std::shared_ptr<IAvatar> AvatarData() const;
    /// Stores the avatar in the field of its kind and takes that kind; none is the kind None and the
    /// player's avatar the kind Player. Throws std::logic_error "Unhandled value" for any other kind.
    void SetAvatarData(const std::shared_ptr<IAvatar>& avatar);
    /// The kind None, with all three descriptions cleared.
    void WipeAvatar();

    /// A new sprite over the headshot cut of the override, else of the sprite avatar's picture; none
    /// without either.
    std::shared_ptr<engine::Sprite> GetHeadshotSprite() const;

    /// The square cut from a picture's rectangle for a headshot: its side is the rectangle's shorter side
    /// times the scale, centred on (u, v) of the rectangle but kept inside it; when the square is larger
    /// than the rectangle, its lower-left corner stays at the rectangle's. Ally headshots use it too.
    static engine::Rect RestrictHeadShotRect(const engine::Rect& area, glm::vec2 center, float scale);
};

}  // namespace corvel
