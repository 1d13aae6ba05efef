#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/battle/Stats.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Image;
class Node;
}  // namespace corvel::engine

namespace corvel {

class ICharacterVisualData;
class IInstance;
class InstancePlayerMovement;

/// A player's marker on an instance map: a pin that carries the player's portrait and walks from node
/// to node.
class PlayerAvatarViewController final : public engine::Component {
public:
    static constexpr std::string_view AVATAR_TEMPLATE_RESOURCE = "Prefab/Instance/PlayerAvatar";

    void Describe(engine::Fields& fields) override;

    /// A copy of the template at the resource path under the parent; null when the path holds no marker.
    static PlayerAvatarViewController* Create(engine::Node& parent, std::string_view resourcePath);

    /// Stands the marker on the node and draws the portrait of the look.
    void Setup(std::shared_ptr<const IInstance> instance, const ICharacterVisualData& characterVisual,
               const std::string& currentNode);
    /// Draws the portrait again when the equipment changed, or when none could be drawn before.
    void UpdateAvatar(const ICharacterVisualData& characterVisual);

    corvel::InstancePlayerMovement* InstancePlayerMovement() const { return _instancePlayerMovement.Get(); }
    engine::Image* PlayerPortrait() const { return playerPortrait.Get(); }

protected:
    void OnDestroy() override;

private:
    void DrawPortrait(const ICharacterVisualData& characterVisual);

    EquippableSlots slots;
    /// Whether a portrait was asked for: a look without an appearance draws nothing.
    bool portraitDrawn = false;
    engine::Widget<corvel::InstancePlayerMovement> _instancePlayerMovement{this, "."};
    engine::Widget<engine::Image> playerPortrait{this, "Stand/Pin/Portrait"};
};

}  // namespace corvel
