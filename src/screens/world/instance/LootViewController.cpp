/*
 * Shows what a node gave. LootViewController splits rewards into currencies, which become popups
 * rising from the node, and other items, which go to the toast controller as one batch. Popups are
 * cloned hidden into a queue, and Update releases them one at a time, nextDuration apart. A
 * released InstanceItemReceived runs DoAction, which lets it rise, fade and finally dispose of its
 * own node.
 */
#include "screens/world/instance/LootViewController.h"

#include <fmt/format.h>

#include "assets/icons/ItemAssetUtil.h"
#include "data/items/ItemContentRecords.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/TweenUtil.h"
#include "world/model/BaseInstance.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

void InstanceItemReceived::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("fullOpacityDuration", fullOpacityDuration);
    fields.Optional("fadeOpacityDuration", fadeOpacityDuration);
    fields.Optional("verticalSpeed", verticalSpeed);
    fields.Optional("topMargin", topMargin);
    fields.Optional("startColor", startColor);
    fields.Optional("endColor", endColor);
}

void InstanceItemReceived::Setup(const ItemQtyRef& itemQtyRef) {
    const auto content = itemQtyRef.AsItemContentData();
    ItemAssetUtil::TryRequestAndDrawIcon(content.get(), iconImage.Get());
    if (auto* text = quantityText.Get()) text->SetText(fmt::format("+ {}", itemQtyRef.quantity));
}

void InstanceItemReceived::Scale(float scale) {
    // Speed grows with size, so a popup at scale 2 is twice as large and climbs twice as fast.
    // Both are multiplied in place, so a second call compounds the first.
    verticalSpeed *= scale;
    Owner().SetLocalScale(Owner().LocalScale() * scale);
}

engine::Routine InstanceItemReceived::DoAction() {
    // Rises in a routine of its own, alongside the waits below. With 1 second at full opacity and
    // 0.5 of fading, the popup rises for about 1.5 seconds and is then disposed of.
    engine::Scheduler::Current().Start(*this, Rise());
    co_yield engine::WaitForSeconds{fullOpacityDuration};
    // Fade tints the material, and other icons may share it; the copy keeps the tint to this
    // popup.
    if (auto* icon = iconImage.Get(); icon && icon->GetMaterial())
        icon->SetMaterial(icon->GetMaterial()->Copy());
    // With no fade time there is nothing to spread the change over, so the end colour is set at
    // once.
    if (fadeOpacityDuration > 0)
        engine::Scheduler::Current().Start(
            *this, TweenUtil::Tween([this](float t) { Fade(t); }, fadeOpacityDuration));
    else
        Fade(1);
    // The tween runs separately, so this routine waits out the same time before removing the node.
    co_yield engine::WaitForSeconds{fadeOpacityDuration};
    SceneObjectExtensions::Dispose(Owner());
}

engine::Routine InstanceItemReceived::Rise() {
    float elapsed = 0;
    while (elapsed < fullOpacityDuration + fadeOpacityDuration) {
        const float step = engine::Application::Current().Time().deltaTime;
        // Checked before each step. Once the label meets the limit the rise ends for good, while
        // the fade carries on.
        if (!KeepBelowTopMargin()) break;
        Owner().SetLocalPosition(Owner().LocalPosition() + glm::vec3(0, verticalSpeed * step, 0));
        elapsed += step;
        co_yield engine::NextFrame{};
    }
}

bool InstanceItemReceived::KeepBelowTopMargin() {
    const auto* camera = engine::CameraComponent::Main();
    const auto* label = quantityText.Get();
    // A margin of 0 or less turns the limit off; without a camera or label there is nothing to
    // measure.
    if (topMargin <= 0 || !camera || !label) return true;
    const glm::ivec2 screen = engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize();
    const auto view = camera->View(screen);
    // The margin is in canvas reference units, so it is taken as a share of the screen. A margin
    // of a tenth of REFERENCE_HEIGHT on a screen 1000 pixels high puts the limit at 900, counted
    // from the bottom.
    const float limit = static_cast<float>(screen.y) * (1 - topMargin / engine::Canvas::REFERENCE_HEIGHT);
    const glm::vec3 at = label->Owner().WorldPosition();
    const glm::vec3 shown = view.WorldToScreenPoint(at);
    if (shown.y < limit) return true;
    // A node near the top edge: the label starts just under the bars instead, and rises no further.
    const glm::vec3 lowered = view.ScreenToWorldPoint({shown.x, limit, shown.z});
    // The whole popup moves by the distance its label has to move, so icon and label stay
    // together. The label keeps its screen x and its depth.
    Owner().SetWorldPosition(Owner().WorldPosition() + (lowered - at));
    return false;
}

void InstanceItemReceived::Fade(float fraction) {
    // A straight mix: fraction 0 gives startColor and 1 gives endColor. With alpha going from 1 to
    // 0, a fraction of 0.25 gives 0.75.
    const engine::Color color{startColor.r + (endColor.r - startColor.r) * fraction,
                              startColor.g + (endColor.g - startColor.g) * fraction,
                              startColor.b + (endColor.b - startColor.b) * fraction,
                              startColor.a + (endColor.a - startColor.a) * fraction};
    if (auto* icon = iconImage.Get()) {
        if (auto* material = icon->GetMaterial())
            material->SetTint(color);
        else
            icon->SetColor(color);
    }
    if (auto* text = quantityText.Get()) text->SetColor(color);
}

void LootViewController::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("nextDuration", nextDuration);
}

void LootViewController::OnNodeArrival(const NodeResult& nodeResult) {
    const IInstanceNode* node = instance ? instance->GetNodeByID(nodeResult.nodeID) : nullptr;
    if (!node) return;
    // Either list may be missing; a null entry stands for it and is skipped. The pointers lead
    // into nodeResult and are used only during this call.
    ShowLootResult(node->Position(), 1,
                   {nodeResult.gainedLoot ? &*nodeResult.gainedLoot : nullptr,
                    nodeResult.gainedRewards ? &*nodeResult.gainedRewards : nullptr});
}

void LootViewController::ShowLootResult(glm::vec2 position, float scale,
                                        const std::vector<const std::vector<ItemQtyRef>*>& rewards) {
    std::vector<const ItemQtyRef*> currencies;
    std::vector<std::shared_ptr<const AbstractToastData>> toasts;
    for (const auto* list : rewards) {
        if (!list) continue;
        for (const auto& item : *list) {
            // Currencies get popups on the map; anything else needs item content to make a toast
            // and is left out without it.
            if (item.Item.itemType == ItemType::Currency) {
                currencies.push_back(&item);
            } else if (auto content = item.AsItemContentData()) {
                toasts.push_back(std::make_shared<ItemLootToastData>(std::move(content)));
            }
        }
    }
    for (const auto* currency : currencies) ShowItem(*currency, position, scale);
    if (!toasts.empty())
        if (auto* toastController = ToastController::Instance()) toastController->ShowToast(toasts);
}

void LootViewController::ShowItem(const ItemQtyRef& itemQtyRef, glm::vec2 position, float scale) {
    auto* original = itemReceivedTemplate.Get();
    if (!original) return;
    auto& popup = engine::Instantiate(*original, &Owner());
    popup.Owner().SetLocalPosition({position.x, position.y, 0});
    // Stays hidden while it is set up and queued; Update switches it on when its turn comes.
    popup.Owner().SetActive(false);
    popup.Scale(scale);
    popup.Setup(itemQtyRef);
    // The queue holds Refs, so a popup destroyed while waiting reads as null later instead of
    // dangling.
    queue.emplace_back(&popup);
}

void LootViewController::Update() {
    currentTime += engine::Application::Current().Time().deltaTime;
    if (currentTime < nextDuration) return;
    // The clock restarts even when the queue is empty, so a newly queued popup waits up to about
    // one interval. Three queued together at 0.5 seconds start roughly half a second apart.
    currentTime = 0;
    while (!queue.empty()) {
        auto* popup = queue.front().Get();
        queue.pop_front();
        // A popup that is gone does not use up the turn; the loop goes on to the next live one and
        // stops after starting it.
        if (!popup) continue;
        popup->Owner().SetActive(true);
        engine::Scheduler::Current().Start(*popup, popup->DoAction());
        break;
    }
}

}  // namespace corvel
