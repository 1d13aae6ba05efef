#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Material;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace corvel::engine

namespace corvel {

class LabelBannerSpawner;

/// Turns the pointer on a map node into clicks, except for a drag that began on the node: that one pans
/// the map, and its release opens nothing.
class ScrollMapNodeTouchHandler final : public engine::Component,
                                        public engine::IPointerDownHandler,
                                        public engine::IPointerUpHandler,
                                        public engine::IPointerClickHandler,
                                        public engine::IBeginDragHandler {
public:
    ScrollMapNodeTouchHandler();

    bool IsDragging() const { return isDragging; }

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;

    engine::Event<> OnClick;

private:
    bool isDragging = false;
};

/// The look of a map node: its icon, its name on a banner, and grey for a place not yet open.
class ScrollMapNodeView final : public engine::Component {
public:
    static constexpr float GREY = 0.5f;

    void Describe(engine::Fields& fields) override;

    void Setup(const std::string& displayName, std::shared_ptr<engine::Sprite> sprite, bool isGreyscale);
    /// Greys the icon, the banner's frame and the name.
    void GreyscaleNode();
    bool IsGreyscale() const { return greyscale; }

private:
    engine::Widget<engine::SpriteRenderer> icon{this, "Icon"};
    engine::Widget<engine::Text> nameText{this, "Name"};
    engine::Widget<LabelBannerSpawner> labelBanner{this, "Banner", engine::OPTIONAL};
    std::shared_ptr<engine::Material> greyscaleMaterial;
    bool greyscale = false;
};

/// Places the nodes of one kind of map: makes the node object for a record under the map's node.
template <class T>
class IScrollMapNodeFactory {
public:
    virtual ~IScrollMapNodeFactory() = default;
    virtual void CreateNode(const T& data, engine::Node& parent) = 0;
};

/// What every map node shares whatever its record: the touch handler that turns the pointer into clicks,
/// and the view that shows the node's icon and name.
class ScrollMapNodeBase : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    ScrollMapNodeTouchHandler* TouchHandler() const { return touchHandler.Get(); }
    ScrollMapNodeView* NodeView() const { return nodeView.Get(); }

    /// What a click on the node does.
    virtual void OnClick() = 0;

protected:
    /// Listens to the node's touch handler: the click acts first and sounds second. Without a view named
    /// in the scene, the node's own is used.
    void Awake() override;
    /// Gives the view its icon and name, greyed for a place not yet open.
    void DressView(const std::string& displayName, std::shared_ptr<engine::Sprite> sprite, bool isGreyscale);

private:
    void FindView();
    void PlayClick();

    engine::Ref<ScrollMapNodeTouchHandler> touchHandler;
    engine::Ref<ScrollMapNodeView> nodeView;
};

/// Binds a node object to its record and gives the map's own meaning to a click.
template <class T>
class ScrollMapNode : public ScrollMapNodeBase {
public:
    static constexpr std::string_view NAME_PREFIX = "Node_";

    virtual void SetData(const T& newData) {
        data = newData;
        Owner().SetName(std::string(NAME_PREFIX) + data.nodeID);
        Owner().SetWorldPosition({data.positionX, data.positionY, -0.5f});
    }
    /// The record with the node's present position, for editing the map.
    virtual T GetData() {
        const auto position = Owner().LocalPosition();
        data.positionX = position.x;
        data.positionY = position.y;
        return data;
    }
    const T& Data() const { return data; }

protected:
    void DressView(std::shared_ptr<engine::Sprite> sprite, bool isGreyscale) {
        ScrollMapNodeBase::DressView(data.displayName, std::move(sprite), isGreyscale);
    }

private:
    T data{};
};

}  // namespace corvel
