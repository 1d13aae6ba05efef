#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "data/world/InstanceContentData.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Image;
class Material;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace corvel::engine

namespace corvel {

class InstanceNodesViewController;

/// What one node of the instance map shows. The screen fills it from the instance; the views only draw it.
struct InstanceNodeViewModel {
    explicit InstanceNodeViewModel(std::string nodeID) : NodeID(std::move(nodeID)) {}

    InstanceNodeType NodeType = InstanceNodeType::None;
    std::string NodeID;
    bool IsComplete = false;
    bool IsTraveled = false;
    bool WasPreviouslyCompleted = false;
    bool IsCurrentNode = false;
    bool IsReachable = false;
    bool IsBossNode = false;
    std::string BossTemplateID;
    std::int32_t Cost = 0;
    std::string CostResourceID;
    glm::vec2 Position{0};
};

/// Turns a tap on a node into a click, and a drag that began on the node into nothing: the map pans.
class InstanceNodeTouchHandler final : public engine::Component,
                                       public engine::IPointerDownHandler,
                                       public engine::IPointerUpHandler,
                                       public engine::IPointerClickHandler,
                                       public engine::IBeginDragHandler {
public:
    InstanceNodeTouchHandler();

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;
    bool IsDragging() const { return isDragging; }

    engine::Event<> OnClick;

private:
    bool isDragging = false;
};

/// The portrait of the instance's boss over the boss node.
class InstanceNodeBossIcon final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void SetInstanceNode(std::shared_ptr<const InstanceNodeViewModel> model);
    void Refresh();

protected:
    void Awake() override;

private:
    engine::Widget<engine::Image> bossImage{this, "Frame/Portrait"};
    std::shared_ptr<const InstanceNodeViewModel> node;
};

/// The price of entering a node, with the icon of the resource it is paid in.
class InstanceNodeCostBanner final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void SetInstanceNode(std::shared_ptr<const InstanceNodeViewModel> model);
    void Refresh();

protected:
    void Awake() override;

private:
    engine::Widget<engine::Image> costIcon{this, "Label/Icon"};
    engine::Widget<engine::Text> costText{this, "Label/Amount"};
    std::shared_ptr<const InstanceNodeViewModel> node;
};

/// One node of the instance map: its icon sized, coloured and lit by the node's state, the boss
/// portrait and the cost banner. A tap asks its controller to travel there.
class InstanceNodeView final : public engine::Component {
public:
    static constexpr std::string_view NamePrefix = "Node_";

    void Describe(engine::Fields& fields) override;

    void Setup(std::shared_ptr<const InstanceNodeViewModel> model, InstanceNodesViewController& controller);
    void Refresh();
    void OnNodeClick();

    std::string NodeID() const { return node ? node->NodeID : std::string(); }
    const InstanceNodeViewModel* Model() const { return node.get(); }
    engine::SpriteRenderer* Icon() const { return icon.Get(); }
    InstanceNodeTouchHandler* TouchHandler() const { return instanceNodeTouchHandler.Get(); }
    static std::string GetEditorName(std::string_view name) {
        return std::string(NamePrefix) + std::string(name);
    }

protected:
    void Awake() override;

private:
    void FindTouchHandler();

    engine::Ref<InstanceNodeTouchHandler> instanceNodeTouchHandler;
    std::shared_ptr<const InstanceNodeViewModel> node;
    engine::Widget<InstanceNodeBossIcon> bossIcon{this, "Boss", engine::OPTIONAL};
    engine::Widget<InstanceNodeCostBanner> costBanner{this, "Cost", engine::OPTIONAL};
    engine::Ref<InstanceNodesViewController> instanceNodesViewController;
    engine::Widget<engine::Node> nodeSizeTransform{this, "Size"};
    float largeNodeScale = 1.4f;
    float regularNodeScale = 1;
    engine::Ref<engine::Sprite> bossNodeSprite;
    engine::Ref<engine::Sprite> fightNodeSprite;
    engine::Ref<engine::Sprite> regularNodeSprite;
    engine::Color bossNodeColor{1, 0.5f, 0.45f, 1};
    engine::Color unavailableNodeColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color availableNodeColor{1, 1, 1, 1};
    engine::Color currentNodeColor{1, 0.85f, 0.45f, 1};
    engine::Color completedNodeColor{0.6f, 0.85f, 0.6f, 1};
    engine::Ref<engine::Material> currentNodeMaterial;
    engine::Ref<engine::Material> regularNodeMaterial;
    engine::Widget<engine::SpriteRenderer> icon{this, "Icon"};
    /// The materials made when the template names none: the current node in full colour, the others a
    /// little faded.
    std::shared_ptr<engine::Material> madeCurrentMaterial, madeRegularMaterial;
};

/// The parent of every node view: makes or reuses one view per node and reports taps by node id.
class InstanceNodesViewController final : public engine::Component {
public:
    static constexpr std::string_view NODE_TEMPLATE_RESOURCE = "Prefab/Instance/NodeTemplate";

    InstanceNodesViewController();

    /// Reuses the present views, oldest first, makes the missing ones and drops the rest.
    void Setup(const std::vector<std::shared_ptr<InstanceNodeViewModel>>& viewModels);
    void Refresh();
    InstanceNodeView* GetNodeView(std::string_view nodeID) const;
    void ClickNode(const std::string& nodeID) { OnNodeClick.Raise(nodeID); }
    std::vector<InstanceNodeView*> NodeViews() const;

    engine::Event<const std::string&> OnNodeClick;

private:
    InstanceNodeView* MakeNodeView();

    std::vector<engine::Ref<InstanceNodeView>> nodeViews;
};

}  // namespace corvel
