#pragma once

#include <memory>
#include <vector>

#include <optional>

#include <glm/glm.hpp>
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Image;
class RectTransform;
class Text;
}  // namespace corvel::engine

namespace corvel {

class AbstractFighter;
class AllyAsset;
class AllyFighter;
class FighterHealthBar;
class IAllyAssetCollection;
struct DamageValues;

/// One ally in the battle's allies panel: name, headshot, health and a skull once it has fallen. It
/// shakes and flashes red when the ally is hurt.
class AllyPanel final : public engine::Component {
public:
    static constexpr float SHAKE_DISTANCE = 15.f;

    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void Setup(const std::shared_ptr<AllyFighter>& ally, const std::shared_ptr<AllyAsset>& allyAsset);
    void OnFighterHealthChanged(AbstractFighter* fighter, const std::shared_ptr<DamageValues>& damageValues);
    /// Starts about half a second of shaking that fades from red, replacing a running one; then the
    /// portrait shows the health again.
    void AnimateShake();

    AllyFighter* Ally() const { return ally.lock().get(); }
    bool IsShaking() const { return shake.has_value(); }

protected:
    void Update() override;

private:
    void ShowHealthState(const AbstractFighter& fighter);

    engine::Ref<engine::Text> allyName;
    engine::Ref<engine::Image> allyPortrait;
    engine::Ref<engine::Image> skullPortrait;
    engine::Ref<engine::RectTransform> shakeTransform;
    engine::Ref<FighterHealthBar> healthBar;
    std::weak_ptr<AllyFighter> ally;
    /// While the panel shows that ally: its health changes.
    engine::Lifetime following;
    /// What is left of the running shake, from 1 down to 0.
    std::optional<float> shake;
    glm::vec2 restingPosition{0};
};

/// The battle's allies, one panel each, made from the panel template in ally order.
class AlliesPanel final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void Setup(const std::vector<std::shared_ptr<AllyFighter>>& allies,
               const IAllyAssetCollection* assetCollection);
    std::vector<AllyPanel*> GetAllyPanels() const;

private:
    engine::Ref<AllyPanel> allyPanelTemplate;
    std::vector<engine::Ref<AllyPanel>> allyPanels;
};

}  // namespace corvel
