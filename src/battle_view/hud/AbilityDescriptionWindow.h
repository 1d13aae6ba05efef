#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class RectTransform;
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class Ability;
class ClickListener;
class ShapeIcon;
struct IconData;

/// The pop-up that explains one ability where it was tapped: its name, description, board shape and
/// one small icon per effect. Without an ability it shows a title and a text of its own.
class AbilityDescriptionWindowAsset final : public WindowUIAsset<AbilityDescriptionWindowAsset> {
public:
    static constexpr const char* SCENE = "AbilityDescriptionWindow";

    AbilityDescriptionWindowAsset(std::shared_ptr<corvel::Ability> ability, glm::vec3 worldPosition,
                                  glm::vec2 anchoring, std::optional<std::string> title,
                                  std::optional<std::string> description)
        : ability(std::move(ability)),
          worldPosition(worldPosition),
          anchoring(anchoring),
          title(std::move(title)),
          description(std::move(description)) {}

    /// Makes the window and shows it on top of the current scene's windows.
    static std::shared_ptr<AbilityDescriptionWindowAsset> CreateAndShowInScene(
        corvel::Ability* ability, glm::vec3 worldPosition, glm::vec2 anchoring,
        std::optional<std::string> title, std::optional<std::string> description);

    bool NeedsClickBlocker() const override { return false; }

    /// The ability, while its owner still has it; the window does not keep a battle's ability alive.
    std::shared_ptr<corvel::Ability> Ability() const { return ability.lock(); }
    const std::optional<std::string>& Title() const { return title; }
    const std::optional<std::string>& Description() const { return description; }
    glm::vec3 WorldPosition() const { return worldPosition; }
    glm::vec2 Anchoring() const { return anchoring; }

private:
    std::weak_ptr<corvel::Ability> ability;
    glm::vec3 worldPosition;
    glm::vec2 anchoring;
    std::optional<std::string> title;
    std::optional<std::string> description;
};

/// One effect of an ability: its icon from the ability-icon sheet and a short text.
class AbilityEffectIcon final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// Fills the icon, or removes it when there is no icon data.
    void Setup(const std::optional<IconData>& iconData);

private:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;
};

/// The icons of the ability's effects, for its targeted effects in component and effect order, read with
/// the stats of the ability's owner; an effect without an icon gives none.
std::vector<IconData> EffectIconsOf(corvel::Ability& ability);

/// Shows one effect icon per entry in the rows and, when asked, lists the icons shown, in order.
void ShowEffectIcons(engine::RowList& rows, std::vector<IconData> icons,
                     std::vector<engine::Ref<AbilityEffectIcon>>* shown = nullptr);

/// Fills the description window's content from its asset and closes it when its catcher is tapped.
class AbilityDescriptionWindow final : public UIAssetRoot<AbilityDescriptionWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

    void ClickToClose(engine::PointerEventData& pointer);
    const std::vector<engine::Ref<AbilityEffectIcon>>& EffectIcons() const { return abilityEffectIcons; }

protected:
    void OnSetup() override;
    void LateUpdate() override;

private:
    void BuildEffectIcons(corvel::Ability* ability);

    engine::Ref<engine::RectTransform> windowTransform;
    engine::Ref<corvel::ShapeIcon> shapeIcon;
    engine::Ref<AbilityEffectIcon> abilityEffectIconTemplate;
    engine::Ref<engine::RowList> effectIconRows;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<ClickListener> clickListener;
    std::vector<engine::Ref<AbilityEffectIcon>> abilityEffectIcons;
};

}  // namespace corvel
