/*
 * Builds a pop-up that describes an ability, or shows a given title and text when there is none,
 * and keeps it sized and placed. CreateAndShowInScene makes the asset that carries the content and
 * position. OnSetup reads that asset, fills the labels and effect icons and connects the click
 * that closes the window. LateUpdate then refits the height and has the position updated. The
 * functions that collect and show icons are free functions, so they are not tied to this window.
 */
#include "battle_view/hud/AbilityDescriptionWindow.h"

#include "battle/abilities/Ability.h"
#include "battle/effects/Effect.h"
#include "battle_view/hud/HudSprites.h"
#include "battle_view/hud/ShapeIcon.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/widgets/ScrollWidgets.h"
#include "ui/widgets/SmallControls.h"

namespace corvel {

std::shared_ptr<AbilityDescriptionWindowAsset> AbilityDescriptionWindowAsset::CreateAndShowInScene(
    corvel::Ability* ability, glm::vec3 worldPosition, glm::vec2 anchoring, std::optional<std::string> title,
    std::optional<std::string> description) {
    // An ability passed here must already be owned by a shared_ptr, or shared_from_this throws.
    // The asset turns the shared pointer into a weak one.
    return Show(ability ? ability->shared_from_this() : nullptr, worldPosition, anchoring, std::move(title),
                std::move(description));
}

std::vector<IconData> EffectIconsOf(corvel::Ability& ability) {
    // The cast gives null when the source has no fighter stats; the effects are still asked for
    // their icons, with that null.
    auto* stats = dynamic_cast<IFighterStats*>(ability.Source());
    std::vector<IconData> icons;
    for (const auto& component : ability.Components())
        if (const auto* targeted = dynamic_cast<const TargetedEffects*>(component.get()))
            for (const auto& effect : targeted->effects)
                if (auto iconData = effect ? effect->GetIconData(stats) : std::nullopt)
                    icons.push_back(std::move(*iconData));
    return icons;
}

void ShowEffectIcons(engine::RowList& rows, std::vector<IconData> icons,
                     std::vector<engine::Ref<AbilityEffectIcon>>* shown) {
    // Counted before the move, because the vector's size cannot be relied on afterwards.
    const std::size_t count = icons.size();
    rows.Show<AbilityEffectIcon>(std::move(icons),
                                 [](AbilityEffectIcon& icon, const IconData& data) { icon.Setup(data); });
    if (!shown) return;
    // The list is rebuilt from the rows, so no reference from an earlier ability stays in it.
    shown->clear();
    for (std::size_t i = 0; i < count; ++i) shown->emplace_back(rows.RowAt<AbilityEffectIcon>(i));
}

void AbilityEffectIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("image", image);
    fields.Optional("text", text);
}

void AbilityEffectIcon::Setup(const std::optional<IconData>& iconData) {
    if (auto* picture = image.Get()) picture->SetSprite(nullptr);
    if (!iconData) {
        SceneObjectExtensions::Dispose(Owner());
        return;
    }
    if (auto* picture = image.Get()) {
        // The image stays off unless a sprite is found, so an effect without a picture shows only
        // its text.
        picture->SetEnabled(false);
        if (auto sprite = HudSprites::EffectIcon(*iconData)) {
            picture->SetSprite(std::move(sprite));
            picture->SetEnabled(true);
        }
    }
    if (auto* label = text.Get()) label->SetText(iconData->text);
}

void AbilityDescriptionWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("windowTransform", windowTransform);
    fields.Optional("shapeIcon", shapeIcon);
    fields.Optional("abilityEffectIconTemplate", abilityEffectIconTemplate);
    fields.Optional("effectIconRows", effectIconRows);
    fields("title", title);
    fields("description", description);
    fields("clickListener", clickListener);
}

void AbilityDescriptionWindow::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    // Holds the ability for the whole of the setup, since the asset has only a weak reference and
    // the code below works with a raw pointer. If the ability has already gone, the window falls
    // back to the asset's own title and description, or to empty texts.
    const std::shared_ptr<corvel::Ability> held = window->Ability();
    corvel::Ability* ability = held.get();
    if (auto* icon = shapeIcon.Get(); icon && ability) icon->SetShapeFromAbility(*ability);
    // Called without an ability too: the empty icon list then empties abilityEffectIcons.
    BuildEffectIcons(ability);
    if (ability) {
        title->SetText(ability->DisplayName());
        description->SetText(ability->Description());
    } else {
        title->SetText(window->Title().value_or(""));
        description->SetText(window->Description().value_or(""));
    }
    Listen(clickListener->OnClick, &AbilityDescriptionWindow::ClickToClose);
    // Only x and y of the world position are passed on. The keeper is optional, and without it the
    // window is not placed here.
    if (auto* keeper = windowTransform->Owner().GetComponent<KeepOnCanvas>())
        keeper->Setup(glm::vec2(window->WorldPosition()), window->Anchoring());
}

void AbilityDescriptionWindow::BuildEffectIcons(corvel::Ability* ability) {
    if (auto* rows = effectIconRows.Get())
        ShowEffectIcons(*rows, ability ? EffectIconsOf(*ability) : std::vector<IconData>{},
                        &abilityEffectIcons);
}

void AbilityDescriptionWindow::ClickToClose(engine::PointerEventData&) {
    if (const auto window = TypedAsset()) window->Close();
}

void AbilityDescriptionWindow::LateUpdate() {
    // The window grows and shrinks with its text and icons, and stays on its point while the canvas that
    // holds it is fitted to the screen.
    auto* rect = windowTransform.Get();
    if (!rect) return;
    // The height is set before the keeper runs, so that the position is updated for the new size.
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical,
                                    engine::LayoutUtility::GetPreferredHeight(*rect));
    if (auto* keeper = rect->Owner().GetComponent<KeepOnCanvas>()) keeper->UpdatePosition();
}

}  // namespace corvel
