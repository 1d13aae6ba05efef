#pragma once

#include <memory>

#include "data/character/Appearance.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace corvel {

class AvatarAppearance;
class AvatarEquipment;
class EquippableSlots;
class ICharacterVisualData;

/// Puts one character's paper doll on screen: loads the template of the character's body shape (once per
/// run), places a copy under itself at 0.9 scale, and shows it once its look and equipment are on. Each
/// ShowAvatar places a new figure; callers destroy the display to show somebody else.
class AvatarDisplay final : public engine::Component {
public:
    /// Raised each time the figure has been dressed.
    engine::Event<> OnReady;

    /// Done when the figure is dressed, or at once for a look without a body shape. Shows nothing when
    /// the template cannot be had or the display is destroyed meanwhile.
    engine::Task<> ShowAvatar(std::shared_ptr<const ICharacterVisualData> data, bool animated);
    /// A new look for the current figure; for use while Ready.
    void UpdateAppearance(const AppearanceData& appearance);
    /// Replaces the figure's equipment with exactly these slots; for use while Ready, which it clears
    /// until they are on.
    engine::Task<> UpdateEquipment(std::shared_ptr<const EquippableSlots> slots);

    bool Ready() const { return ready; }
    engine::Node* Figure() const { return go.Get(); }
    AvatarAppearance* Appearance() const { return avatarAppearance.Get(); }
    AvatarEquipment* Equipment() const { return avatarEquipment.Get(); }

    /// The template of a body shape that this run has loaded, or none.
    static std::shared_ptr<engine::Node> CachedTemplate(Gender gender);

private:
    engine::Task<> LoadAndShowAvatar(Gender gender, std::shared_ptr<const ICharacterVisualData> data,
                                     bool animated);
    engine::Task<> InstantiateAvatar(std::shared_ptr<engine::Node> avatarTemplate,
                                     std::shared_ptr<const ICharacterVisualData> data, bool animated);
    void EquipmentCallback();

    engine::Ref<engine::Node> go;
    engine::Ref<AvatarAppearance> avatarAppearance;
    engine::Ref<AvatarEquipment> avatarEquipment;
    bool ready = false;
};

/// Kept beside the display; it holds nothing and does nothing.
class AvatarDressUp final : public engine::Component {};

}  // namespace corvel
