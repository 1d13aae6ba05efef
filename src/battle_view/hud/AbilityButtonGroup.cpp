/*
 * Keeps a row of buttons in step with the hand of an ability collection. Setup stores the
 * collection weakly, makes the buttons and deals the abilities; DecorateButtons can be called
 * again whenever the hand changes. Buttons are added but not removed here, so a smaller hand
 * leaves some without an ability.
 */
#include "battle_view/hud/AbilityButtonGroup.h"

#include <algorithm>

#include "battle/abilities/Ability.h"
#include "battle/abilities/AbilityCollection.h"
#include "battle_view/hud/BaseAbilityButton.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

void AbilityButtonGroup::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("buttonTemplate", buttonTemplate);
}

void AbilityButtonGroup::Setup(std::shared_ptr<AbstractAbilityCollection> collection) {
    abilityCollection = collection;
    SetupButtons();
    DecorateButtons();
}

void AbilityButtonGroup::SetupButtons() {
    if (auto* templateButton = buttonTemplate.Get()) templateButton->Owner().SetActive(false);
    const auto collection = abilityCollection.lock();
    if (!collection) return;
    while (buttons.size() < collection->HandAbilities().size()) AddAbilityButton();
}

void AbilityButtonGroup::AddAbilityButton() {
    auto& button = engine::Instantiate(*buttonTemplate, &Owner());
    // SetupButtons has switched the template's node off, so the copy is switched on explicitly.
    button.Owner().SetActive(true);
    buttons.emplace_back(&button);
}

void AbilityButtonGroup::DecorateButtons() {
    const auto collection = abilityCollection.lock();
    if (!collection) return;
    // A hand smaller than the row also gets here, but the loop in SetupButtons then adds nothing.
    if (static_cast<std::size_t>(collection->HandSize()) != buttons.size()) SetupButtons();
    std::vector<Ability*> remaining = collection->HandAbilities();
    std::vector<BaseAbilityButton*> free;
    for (auto& ref : buttons) {
        auto* button = ref.Get();
        if (!button) continue;
        if (auto* shown = button->Ability()) {
            if (auto found = std::find(remaining.begin(), remaining.end(), shown); found != remaining.end()) {
                // Taking the match out of the list lets one button claim it and leaves only
                // abilities still to be dealt. With a hand of A and C and buttons showing A and B,
                // the first keeps A and the second is cleared and gets C.
                remaining.erase(found);
                continue;
            }
            // Cleared even if no new ability follows, so a spare button does not go on showing one
            // that left the hand.
            button->SetAbility(nullptr);
        }
        free.push_back(button);
    }
    auto next = free.begin();
    for (auto* ability : remaining) {
        if (next == free.end()) break;
        (*next++)->SetAbility(ability);
    }
}

BaseAbilityButton* AbilityButtonGroup::GetAbilityButton(std::string_view contentID) const {
    for (const auto& ref : buttons) {
        auto* button = ref.Get();
        if (button && button->Ability() && button->Ability()->ID() == contentID) return button;
    }
    return nullptr;
}

std::vector<BaseAbilityButton*> AbilityButtonGroup::Buttons() const {
    std::vector<BaseAbilityButton*> live;
    for (const auto& ref : buttons)
        if (auto* button = ref.Get()) live.push_back(button);
    return live;
}

}  // namespace corvel
