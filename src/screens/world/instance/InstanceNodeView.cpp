/*
 * Draws the nodes of the instance map from shared view models and reports taps by node id. The
 * views controller gives each model to a view, which passes it on to its boss portrait and cost
 * banner and then draws itself. Models are shared, not copied, so a change to one shows at the
 * next Refresh. A tap runs from the touch handler through the view to the controller's OnNodeClick
 * event.
 */
#include "screens/world/instance/InstanceNodeView.h"

#include <deque>

#include "assets/icons/ItemAssetUtil.h"
#include "assets/icons/PortraitIconUtil.h"
#include "data/codex/Codex.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Cloner.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/audio/AudioManager.h"
#include "ui/loading/ResourceCache.h"

namespace corvel {

InstanceNodeTouchHandler::InstanceNodeTouchHandler() {
    OnClick.Add([] {});
}

void InstanceNodeTouchHandler::OnBeginDrag(engine::PointerEventData&) {
    isDragging = true;
}

void InstanceNodeTouchHandler::OnPointerDown(engine::PointerEventData&) {}

void InstanceNodeTouchHandler::OnPointerUp(engine::PointerEventData&) {
    isDragging = false;
}

void InstanceNodeTouchHandler::OnPointerClick(engine::PointerEventData& event) {
    event.used = true;
    if (!isDragging) OnClick.Raise();
}

void InstanceNodeBossIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void InstanceNodeBossIcon::Awake() {
    // The model may arrive before Awake, so it is drawn again here. Without one, the object keeps
    // the active state it has.
    if (node) Refresh();
}

void InstanceNodeBossIcon::SetInstanceNode(std::shared_ptr<const InstanceNodeViewModel> model) {
    node = std::move(model);
    Refresh();
}

void InstanceNodeBossIcon::Refresh() {
    const bool boss = node && node->IsBossNode;
    // Hides the whole object for a null model or an ordinary node, so a reused view does not keep
    // showing an old boss.
    Owner().SetActive(boss);
    if (boss) BossIconUtil::TryRequestAndDrawPortrait(node->BossTemplateID, bossImage.Get());
}

void InstanceNodeCostBanner::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void InstanceNodeCostBanner::Awake() {
    if (node) Refresh();
}

void InstanceNodeCostBanner::SetInstanceNode(std::shared_ptr<const InstanceNodeViewModel> model) {
    node = std::move(model);
    Refresh();
}

void InstanceNodeCostBanner::Refresh() {
    // A cost of 0 or less hides the whole banner; 3 shows it with the text "3".
    const bool shown = node && node->Cost > 0;
    Owner().SetActive(shown);
    if (!shown) return;
    if (auto* text = costText.Get()) text->SetText(std::to_string(node->Cost));
    if (node->CostResourceID.empty()) return;
    const auto resource = Codex::ResourceBook().Lookup(node->CostResourceID);
    ItemAssetUtil::TryRequestAndDrawIcon(resource.get(), costIcon.Get());
}

void InstanceNodeView::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("instanceNodeTouchHandler", instanceNodeTouchHandler);
    fields.Optional("largeNodeScale", largeNodeScale);
    fields.Optional("regularNodeScale", regularNodeScale);
    fields("bossNodeSprite", bossNodeSprite);
    fields("fightNodeSprite", fightNodeSprite);
    fields("regularNodeSprite", regularNodeSprite);
    fields.Optional("bossNodeColor", bossNodeColor);
    fields.Optional("unavailableNodeColor", unavailableNodeColor);
    fields.Optional("availableNodeColor", availableNodeColor);
    fields.Optional("currentNodeColor", currentNodeColor);
    fields.Optional("completedNodeColor", completedNodeColor);
    fields.Optional("currentNodeMaterial", currentNodeMaterial);
    fields.Optional("regularNodeMaterial", regularNodeMaterial);
}

void InstanceNodeView::Awake() {
    FindTouchHandler();
    // Runs only when no material was described. The shared pointer member owns the new material,
    // and the Ref is what Refresh reads.
    if (!currentNodeMaterial) {
        madeCurrentMaterial = engine::Material::Create();
        currentNodeMaterial = engine::Ref<engine::Material>(madeCurrentMaterial);
    }
    if (!regularNodeMaterial) {
        madeRegularMaterial = engine::Material::Create();
        madeRegularMaterial->SetGreyscaleAmount(0.25f);
        regularNodeMaterial = engine::Ref<engine::Material>(madeRegularMaterial);
    }
}

// Takes the described handler, else one already on this object, else adds one. Awake and Setup
// both call it, so Setup may run first and can use the handler without a check.
void InstanceNodeView::FindTouchHandler() {
    if (instanceNodeTouchHandler) return;
    auto* handler = Owner().GetComponent<InstanceNodeTouchHandler>();
    if (!handler) handler = &Owner().AddComponent<InstanceNodeTouchHandler>();
    instanceNodeTouchHandler = engine::Ref<InstanceNodeTouchHandler>(handler);
}

void InstanceNodeView::Setup(std::shared_ptr<const InstanceNodeViewModel> model,
                             InstanceNodesViewController& controller) {
    node = std::move(model);
    instanceNodesViewController = engine::Ref<InstanceNodesViewController>(&controller);
    FindTouchHandler();
    // A reused view must not hold the handler twice.
    instanceNodeTouchHandler->OnClick.Listen(this, &InstanceNodeView::OnNodeClick);
    if (auto* boss = bossIcon.Get()) boss->SetInstanceNode(node);
    if (auto* banner = costBanner.Get()) banner->SetInstanceNode(node);
    Refresh();
}

void InstanceNodeView::Refresh() {
    if (!node) return;
    const std::string name = GetEditorName(node->NodeID);
    if (Owner().Name() != name) Owner().SetName(name);
    // Paths are shifted to z -0.4, so -0.5 puts the nodes one step further in front.
    Owner().SetLocalPosition({node->Position.x, node->Position.y, -0.5f});

    const float scale = node->IsBossNode ? largeNodeScale : regularNodeScale;
    if (auto* size = nodeSizeTransform.Get()) size->SetLocalScale({scale, scale, scale});
    auto* renderer = icon.Get();
    if (!renderer) return;
    // The boss flag wins over the node type: a boss node of type Fight gets the boss sprite. Types
    // other than the two fights, None included, get the regular one.
    if (node->IsBossNode) {
        renderer->SetSprite(bossNodeSprite.Lock());
    } else {
        const bool fight =
            node->NodeType == InstanceNodeType::Fight || node->NodeType == InstanceNodeType::GroupFight;
        renderer->SetSprite((fight ? fightNodeSprite : regularNodeSprite).Lock());
    }
    // The material follows IsCurrentNode alone, so a current node that is also complete gets the
    // current material with the completed colour.
    const auto& material = node->IsCurrentNode ? currentNodeMaterial : regularNodeMaterial;
    if (material) renderer->SetMaterial(material.Lock());
    // An earlier refresh may have switched the icon off, so it is switched on before the state is
    // judged.
    renderer->SetEnabled(true);

    // The first match wins, so the order matters. A boss node keeps its colour and stays visible
    // even when unreachable, and so does a completed one. Only a node with none of these four
    // flags loses its icon.
    if (node->IsBossNode) {
        renderer->SetColor(bossNodeColor);
    } else if (node->IsComplete) {
        renderer->SetColor(completedNodeColor);
    } else if (node->IsCurrentNode) {
        renderer->SetColor(currentNodeColor);
    } else if (node->IsReachable) {
        renderer->SetColor(availableNodeColor);
    } else {
        renderer->SetColor(unavailableNodeColor);
        renderer->SetEnabled(false);
    }
}

// The sound plays even with no controller or model. Reachability and cost are not checked here, so
// that is left to the event's listeners.
void InstanceNodeView::OnNodeClick() {
    AudioUtil::PlayButtonClick();
    if (auto* controller = instanceNodesViewController.Get(); controller && node)
        controller->ClickNode(node->NodeID);
}

InstanceNodesViewController::InstanceNodesViewController() {
    OnNodeClick.Add([](const std::string&) {});
}

// Never returns null: it throws when the template is missing or carries no view. The copy becomes
// a child of this object.
InstanceNodeView* InstanceNodesViewController::MakeNodeView() {
    const auto original = ResourceCache::Load<engine::Node>(std::string(NODE_TEMPLATE_RESOURCE));
    if (!original)
        throw std::runtime_error("the node template \"" + std::string(NODE_TEMPLATE_RESOURCE) +
                                 "\" is missing");
    auto copy = engine::Instantiate(*original, &Owner());
    copy->SetActive(true);
    auto* view = copy->GetComponent<InstanceNodeView>();
    if (!view) throw std::runtime_error("the node template carries no InstanceNodeView");
    return view;
}

void InstanceNodesViewController::Setup(
    const std::vector<std::shared_ptr<InstanceNodeViewModel>>& viewModels) {
    // Views are reused in order, and a Ref whose view is gone gives null and is passed over. With
    // views A, B, C and one model, A is reused while B and C are disposed. With B already
    // destroyed and two models, A and C are taken and nothing is made.
    std::deque<engine::Ref<InstanceNodeView>> spares(nodeViews.begin(), nodeViews.end());
    nodeViews.clear();
    for (const auto& model : viewModels) {
        InstanceNodeView* view = nullptr;
        while (!view && !spares.empty()) {
            view = spares.front().Get();
            spares.pop_front();
        }
        if (!view) view = MakeNodeView();
        nodeViews.emplace_back(view);
        view->Setup(model, *this);
    }
    for (const auto& spare : spares)
        if (auto* view = spare.Get()) SceneObjectExtensions::Dispose(view->Owner());
}

// Redraws from the models already held. It does not reach the boss portrait or the cost banner,
// which draw in Setup or on their own Refresh.
void InstanceNodesViewController::Refresh() {
    for (const auto& view : nodeViews)
        if (auto* live = view.Get()) live->Refresh();
}

// Compares the id in the model, not the object's name. The first match wins, and no match gives
// null.
InstanceNodeView* InstanceNodesViewController::GetNodeView(std::string_view nodeID) const {
    for (const auto& view : nodeViews)
        if (auto* live = view.Get(); live && live->Model() && live->Model()->NodeID == nodeID) return live;
    return nullptr;
}

std::vector<InstanceNodeView*> InstanceNodesViewController::NodeViews() const {
    std::vector<InstanceNodeView*> views;
    for (const auto& view : nodeViews)
        if (auto* live = view.Get()) views.push_back(live);
    return views;
}

}  // namespace corvel
