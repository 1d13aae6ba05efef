/*
 * Chooses, stores and clears the avatar an NPC is shown with, and cuts its headshot out of a
 * picture. avatarType decides which avatar AvatarData hands out, and SetAvatarData keeps it in
 * step with the field it fills. GetHeadshotSprite does not consult avatarType: it looks at the
 * override and the sprite avatar directly, then leaves the square to RestrictHeadShotRect.
 */
#include "assets/content/NPCAsset.h"

#include <algorithm>
#include <stdexcept>

#include "assets/avatars/IAvatar.h"
#include "engine/render/Sprite.h"

namespace corvel {
namespace {

/// Keeps a centre coordinate half a side inside the length; the lower bound wins when both apply.
float KeepInside(float centre, float half, float length) {
    // Testing the lower bound first, and again through max, lets it win. With length 100 and half
    // 60, a centre of 50 gives 60, and a centre of 70 passes the second test and gives max(40, 60)
    // = 60.
    if (centre < half) return half;
    if (centre > length - half) return std::max(length - half, half);
    return centre;
}

}  // namespace

// For a 200 by 100 area, centre (0.5, 0.9) and scale 0.5, the side is 50 and the half 25. The
// centre (100, 90) becomes (100, 75), so the square starts at (75, 50) from the area's corner.
engine::Rect NPCAsset::RestrictHeadShotRect(const engine::Rect& area, glm::vec2 center, float scale) {
    const float side = std::min(area.Width(), area.Height()) * scale;
    const float half = side / 2;
    const glm::vec2 centre{KeepInside(center.x * area.Width(), half, area.Width()),
                           KeepInside(center.y * area.Height(), half, area.Height())};
    return engine::Rect::FromSize(area.min + centre - glm::vec2(half), glm::vec2(side));
}

std::shared_ptr<IAvatar> NPCAsset::AvatarData() const {
    switch (avatarType) {
        case AvatarType::PaperDoll:
            return paperDollAvatar;
        case AvatarType::Skeletal:
            return skeletalAvatar;
        case AvatarType::Player:
            return PlayerAvatar::Instance();
        case AvatarType::Sprite:
            return spriteAvatar;
        case AvatarType::None:
            break;
    }
    return nullptr;
}

void NPCAsset::SetAvatarData(const std::shared_ptr<IAvatar>& avatar) {
    if (!avatar) {
        avatarType = AvatarType::None;
    } else if (std::dynamic_pointer_cast<PlayerAvatar>(avatar)) {
        // Nothing is stored for the player, because AvatarData fetches that avatar from
        // PlayerAvatar::Instance() on each call.
        avatarType = AvatarType::Player;
    } else if (auto skeletal = std::dynamic_pointer_cast<SkeletalAvatar>(avatar)) {
        // The fields of the other kinds keep what they held; WipeAvatar is what empties all three.
        skeletalAvatar = std::move(skeletal);
        avatarType = AvatarType::Skeletal;
    } else if (auto paperDoll = std::dynamic_pointer_cast<PaperDollAvatar>(avatar)) {
        paperDollAvatar = std::move(paperDoll);
        avatarType = AvatarType::PaperDoll;
    } else if (auto sprite = std::dynamic_pointer_cast<SpriteAvatar>(avatar)) {
        spriteAvatar = std::move(sprite);
        avatarType = AvatarType::Sprite;
    } else {
        throw std::logic_error("Unhandled value");
    }
}

void NPCAsset::WipeAvatar() {
    avatarType = AvatarType::None;
    paperDollAvatar.reset();
    skeletalAvatar.reset();
    spriteAvatar.reset();
}

std::shared_ptr<engine::Sprite> NPCAsset::GetHeadshotSprite() const {
    auto source = headshotOverride;
    if (!source && spriteAvatar) source = spriteAvatar->avatarSprite;
    if (!source) return nullptr;
    // The cut may reach past the picture when it is scaled up; the sprite takes what lies inside.
    const auto crop =
        RestrictHeadShotRect(source->Area(), headshotCenter, headshotScale).Intersect(source->Area());
    // With a 100 by 100 picture and scale 1.5 the square has side 150 from the picture's corner,
    // and the intersection brings it back to the whole picture.
    return engine::Sprite::Create(source->SourceTexture(), crop, {0.5f, 0.5f},
                                  engine::Sprite::DEFAULT_PIXELS_PER_UNIT, {}, Name() + " headshot");
}

}  // namespace corvel
