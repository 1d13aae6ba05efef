#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

class AbstractAbilityCollection;
class BaseAbilityButton;

/// The row of ability buttons of one deck: one button per ability in the hand, made from a template,
/// each dealt an ability of the hand. A button that already shows an ability still in the hand keeps it.
class AbilityButtonGroup final : public engine::Component {
public:
    engine::Event<> OnFinalCleanup;

    AbilityButtonGroup() {
        OnFinalCleanup.Add([] {});
    }
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void Setup(std::shared_ptr<AbstractAbilityCollection> abilityCollection);
    void DecorateButtons();
    /// The first button, in creation order, whose ability has that id; none when no button shows it.
    BaseAbilityButton* GetAbilityButton(std::string_view contentID) const;

    std::vector<BaseAbilityButton*> Buttons() const;

protected:
    void OnDestroy() override { OnFinalCleanup.Raise(); }

private:
    void SetupButtons();
    void AddAbilityButton();

    engine::Ref<BaseAbilityButton> buttonTemplate;
    std::vector<engine::Ref<BaseAbilityButton>> buttons;
    std::weak_ptr<AbstractAbilityCollection> abilityCollection;
};

}  // namespace corvel
