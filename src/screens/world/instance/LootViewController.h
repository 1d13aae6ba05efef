#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "data/items/ItemQtyRef.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Image;
class Text;
}  // namespace corvel::engine

namespace corvel {

class IInstance;
struct NodeResult;

/// A "+ amount" pop-up with a currency's icon that rises from where it was gained, holds, fades and
/// destroys itself.
class InstanceItemReceived final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(const ItemQtyRef& itemQtyRef);
    /// Makes the pop-up that many times larger and faster.
    void Scale(float scale);
    engine::Routine DoAction();

    engine::Image* IconImage() const { return iconImage.Get(); }
    engine::Text* QuantityText() const { return quantityText.Get(); }
    float VerticalSpeed() const { return verticalSpeed; }
    float Lifetime() const { return fullOpacityDuration + fadeOpacityDuration; }

private:
    engine::Routine Rise();
    /// Moves the label down under the top margin when it has reached it; false then.
    bool KeepBelowTopMargin();
    void Fade(float fraction);

    engine::Widget<engine::Image> iconImage{this, "Lift/Label/Icon"};
    engine::Widget<engine::Text> quantityText{this, "Lift/Label/Amount"};
    float fullOpacityDuration = 1.5f;
    float fadeOpacityDuration = 0.5f;
    float verticalSpeed = 1;
    /// The label stops rising this far below the screen's top edge, in units of the 720-high canvas, so
    /// that it never slides under the bars there; 0 lets it rise freely.
    float topMargin = 0;
    engine::Color startColor{1, 1, 1, 1};
    engine::Color endColor{1, 1, 1, 0};
};

/// Shows what a node gave when the party reaches it: each currency rises from the node as a pop-up, one
/// at a time, and every other item is announced as a "New Loot" toast.
class LootViewController final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(std::shared_ptr<const IInstance> value) { instance = std::move(value); }
    void OnNodeArrival(const NodeResult& nodeResult);
    /// Lists that are absent are skipped.
    void ShowLootResult(glm::vec2 position, float scale,
                        const std::vector<const std::vector<ItemQtyRef>*>& rewards);

    std::size_t Queued() const { return queue.size(); }

protected:
    void Update() override;

private:
    void ShowItem(const ItemQtyRef& itemQtyRef, glm::vec2 position, float scale);

    engine::Widget<InstanceItemReceived> itemReceivedTemplate{this, "ItemReceived"};
    float nextDuration = 0.5f;
    std::deque<engine::Ref<InstanceItemReceived>> queue;
    std::shared_ptr<const IInstance> instance;
    float currentTime = 0;
};

}  // namespace corvel
