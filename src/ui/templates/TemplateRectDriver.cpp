/*
 * Keeps one rectangle lying exactly over another, either by filling the direct parent or by
 * matching a source elsewhere in the hierarchy. ParentFill and TemplateRectDriver both remember
 * the picture revision of their last work and skip the costly part while it stands. A driver is
 * tied to a host component, whose frame, layout and activation events set it going. The components
 * at the end supply drivers with their source and target.
 */
#include "ui/templates/TemplateRectDriver.h"

#include <stdexcept>

#include "engine/core/SceneChanges.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "foundation/scene/SceneExtensions.h"

namespace corvel {

namespace {

// Compares exactly, which suits values that FillParent itself has set.
bool SetToFill(const engine::Node& node, const engine::RectTransform& rect) {
    return node.LocalScale() == glm::vec3(1) && node.LocalPosition().z == 0 &&
           rect.SizeDelta() == glm::vec2(0) && rect.AnchorMin() == glm::vec2(0) &&
           rect.AnchorMax() == glm::vec2(1) && rect.AnchoredPosition() == glm::vec2(0);
}

}  // namespace

void FillParent(engine::Node& node) {
    // Setting a rectangle that already fills its parent would place its whole subtree anew, three times
    // over.
    if (const auto* rect = node.Rect(); rect && SetToFill(node, *rect) && rect->IsApplied()) return;
    // Scale and position are reset even on a node without a rectangle.
    node.SetLocalScale({1, 1, 1});
    node.SetLocalPosition({0, 0, 0});
    auto* rect = node.Rect();
    if (!rect) return;
    rect->SetSizeDelta({0, 0});
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetAnchoredPosition({0, 0});
}

void ParentFill::Keep(engine::Node& node) {
    // Its own fields are few and compared at once; only where they stand needs the parents' sizes.
    if (const auto* rect = node.Rect();
        rect && filledAt == engine::SceneChanges::PictureRevision() && SetToFill(node, *rect))
        return;
    FillParent(node);
    // Taken after the fill, which may itself advance the revision; an earlier value would make the
    // next call do the work again.
    filledAt = engine::SceneChanges::PictureRevision();
}

// Source and target are functions asked at each update, so either may be missing for a while or
// change later.
TemplateRectDriver::TemplateRectDriver(RectSource source, RectSource target, UIEventsBehaviour& host)
    : getSource(std::move(source)), getTarget(std::move(target)), behaviour(&host) {
    if (!getSource) throw std::invalid_argument("GetSource");
    if (!getTarget) throw std::invalid_argument("GetTarget");
    // The driver never unsubscribes; a host that drops a driver simply stops reaching it.
    host.FrameEvent.Add(life, [this] { UpdateTransform(); });
    host.HorizontalLayoutEvent.Add(life, [this] { UpdateTransform(); });
    host.VerticalLayoutEvent.Add(life, [this] { UpdateTransform(); });
    host.OnActivatedEvent.Add(life, [this] { SetEnabled(true); });
    host.OnDeactivatedEvent.Add(life, [this] { SetEnabled(false); });
    // A host that is already active may have raised its activation event before this subscription,
    // so the driver is switched on here.
    if (host.IsActiveAndEnabled()) SetEnabled(true);
}

void TemplateRectDriver::SetEnabled(bool value) {
    enabled = value;
    // Forgets the last match, so that switching on compares the rectangles anew.
    matchedAt = 0;
    if (enabled) {
        UpdateTransform();
    } else if (auto* target = getTarget()) {
        // Once the driver lets go, the target's layout has to be worked out again.
        target->MarkLayoutDirty();
    }
}

void TemplateRectDriver::UpdateTransform() {
    if (!enabled) return;
    auto* source = getSource();
    auto* target = getTarget();
    if (!source || !target) return;
    // Asked every frame and at each layout pass: while nothing in the scenes moved, was resized or was
    // re-parented since the two last matched, they still match.
    if (matchedAt == engine::SceneChanges::PictureRevision() && matchedSource == source &&
        matchedTarget == target)
        return;
    if (!UIRectExtensions::MatchesInWorldSpace(*target, *source))
        UIRectExtensions::SizeAndPositionToMatch(target, source);
    matchedSource = source;
    matchedTarget = target;
    // Recorded after the move, so that a revision caused by the driver's own change does not count
    // as new work.
    matchedAt = engine::SceneChanges::PictureRevision();
}

// ---- Placeholder layout ----

void TemplatePlaceholderLayout::Describe(engine::Fields& fields) {
    UIEventsBehaviour::Describe(fields);
    fields.Optional("id", id);
    fields.Optional("placeholderProvider", provider);
}

IPlaceholderProvider* TemplatePlaceholderLayout::PlaceholderProvider() const {
    auto* node = provider.Get();
    return node ? node->GetComponent<IPlaceholderProvider>() : nullptr;
}

// A node that carries no provider is stored as none.
void TemplatePlaceholderLayout::SetPlaceholderProviderObject(engine::Node* value) {
    provider =
        engine::Ref<engine::Node>(value && value->GetComponent<IPlaceholderProvider>() ? value : nullptr);
}

engine::RectTransform* TemplatePlaceholderLayout::GetSourceRect() const {
    return IPlaceholderProviderExtensions::GetPlaceholderRect(PlaceholderProvider(), ID());
}

void TemplatePlaceholderLayout::Update() {
    // Created on the first Update; if the host is active, the constructor matches the rectangles
    // at once.
    if (!rectDriver)
        rectDriver = std::make_unique<TemplateRectDriver>([this] { return GetSourceRect(); },
                                                          [this] { return Owner().Rect(); }, *this);
    UIEventsBehaviour::Update();
}

// ---- Parenting work-around ----

void ParentingWorkAround::Describe(engine::Fields& fields) {
    UIEventsBehaviour::Describe(fields);
    fields.Optional("source", source);
}

void ParentingWorkAround::OnEnable() {
    Init();
    UIEventsBehaviour::OnEnable();
}

void ParentingWorkAround::Init() {
    // A driver that is not set up properly is switched off and then replaced below; a proper one
    // is kept, so repeated enabling does not build another.
    if (rectDriver && !rectDriver->IsSetupProperly()) rectDriver->SetEnabled(false);
    if (rectDriver && rectDriver->IsSetupProperly()) return;
    rectDriver = std::make_unique<TemplateRectDriver>([this] { return source.Get(); },
                                                      [this] { return Owner().Rect(); }, *this);
}

}  // namespace corvel
