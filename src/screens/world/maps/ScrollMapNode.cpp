/*
 * Carries a pointer click from the touch handler to the map node's own OnClick, and dresses the
 * node through its view. The base node subscribes to the handler in Awake, but it can be dressed
 * earlier, so both paths look up the view first. Parts that a node lacks are passed over.
 */
#include "screens/world/maps/ScrollMapNode.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/ui/text/Text.h"
#include "ui/audio/AudioManager.h"
#include "ui/widgets/SmallControls.h"

namespace corvel {

ScrollMapNodeTouchHandler::ScrollMapNodeTouchHandler() {
    OnClick.Add([] {});
}

void ScrollMapNodeTouchHandler::OnBeginDrag(engine::PointerEventData&) {
    isDragging = true;
}

void ScrollMapNodeTouchHandler::OnPointerDown(engine::PointerEventData&) {}

void ScrollMapNodeTouchHandler::OnPointerUp(engine::PointerEventData&) {
    isDragging = false;
}

void ScrollMapNodeTouchHandler::OnPointerClick(engine::PointerEventData& event) {
    // The event is marked as used even when the drag flag keeps the click from being raised.
    event.used = true;
    if (!isDragging) OnClick.Raise();
}

void ScrollMapNodeView::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ScrollMapNodeView::Setup(const std::string& displayName, std::shared_ptr<engine::Sprite> sprite,
                              bool isGreyscale) {
    if (icon) icon->SetSprite(std::move(sprite));
    if (nameText) nameText->SetText(displayName);
    // False only skips the greying; it does not bring back the colours of a view that is already
    // grey.
    if (isGreyscale) GreyscaleNode();
}

void ScrollMapNodeView::GreyscaleNode() {
    greyscale = true;
    // One material is made at the first greying and then shared by the banner and the icon. The
    // banner is handed a bare pointer, so the view keeps the owning one.
    if (!greyscaleMaterial) {
        greyscaleMaterial = engine::Material::Create();
        greyscaleMaterial->SetGreyscaleAmount(1);
    }
    if (labelBanner) labelBanner->SetFrameMaterial(greyscaleMaterial.get());
    if (icon) icon->SetMaterial(greyscaleMaterial);
    // The text is greyed by its colour instead of the material, which replaces whatever colour it
    // had.
    if (nameText) nameText->SetColor({GREY, GREY, GREY, 1});
}

void ScrollMapNodeBase::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("nodeView", nodeView);
}

void ScrollMapNodeBase::Awake() {
    auto* handler = Owner().GetComponent<ScrollMapNodeTouchHandler>();
    touchHandler = engine::Ref<ScrollMapNodeTouchHandler>(handler);
    // A node without a touch handler can still be shown, but it answers no clicks.
    if (handler) {
        handler->OnClick.Add(this, &ScrollMapNodeBase::OnClick);
        handler->OnClick.Add(this, &ScrollMapNodeBase::PlayClick);
    }
    FindView();
}

// A view that is already set is kept, so calling this from both Awake and DressView does no harm.
void ScrollMapNodeBase::FindView() {
    // Nodes are dressed while the map is hidden, before they wake.
    if (!nodeView) nodeView = engine::Ref<ScrollMapNodeView>(Owner().GetComponent<ScrollMapNodeView>());
}

void ScrollMapNodeBase::DressView(const std::string& displayName, std::shared_ptr<engine::Sprite> sprite,
                                  bool isGreyscale) {
    FindView();
    if (nodeView) nodeView->Setup(displayName, std::move(sprite), isGreyscale);
}

void ScrollMapNodeBase::PlayClick() {
    AudioUtil::PlayButtonClick();
}

}  // namespace corvel
