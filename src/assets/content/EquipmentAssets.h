#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace corvel::engine {
class Sprite;
}

namespace corvel {

// The equipment art of a paper doll, one class per body layout. Which slot uses which is the avatar
// equipment's business.

/// One picture: chest, back.
class EquipmentGeneralAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Sprite> sprite;
};

/// One picture and a flag: head (whether the hair shows), main and off hand.
class EquipmentToggleAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Sprite> sprite;
    bool toggle = false;
};

class EquipmentShouldersAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Sprite> leftShoulder;
    std::shared_ptr<engine::Sprite> rightShoulder;
};

class EquipmentHandsAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Sprite> leftForearm;
    std::shared_ptr<engine::Sprite> leftHand;
    std::shared_ptr<engine::Sprite> rightForearm;
    std::shared_ptr<engine::Sprite> rightHand;
};

class EquipmentLegsAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Sprite> waist;
    std::shared_ptr<engine::Sprite> leftLeg;
    std::shared_ptr<engine::Sprite> rightLeg;
};

class EquipmentFeetAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Sprite> leftShin;
    std::shared_ptr<engine::Sprite> leftFoot;
    std::shared_ptr<engine::Sprite> rightShin;
    std::shared_ptr<engine::Sprite> rightFoot;
};

}  // namespace corvel
