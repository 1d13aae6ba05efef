/*
 * Folds and unfolds the navigation strip and runs the actions of its buttons. `slideOut` is the
 * wanted state and `expansionAmount` the one on screen, from 0 folded to 1 unfolded.
 * ToggleSlideBar flips the first and Update moves the second towards it frame by frame, while
 * EnableNavigation sets both at once. Each path lays the strip out through SetExpansion, which
 * works from the sizes measured in Awake.
 */
#include "screens/world/navigation/MainNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/MathUtil.h"
#include "screens/ScreenWindows.h"
#include "ui/audio/AudioManager.h"
#include "world/WorldViews.h"
#include "world/WorldWindows.h"
#include "world/maps/MapUtil.h"

namespace corvel {

namespace {
struct NavigationState {
    engine::Ref<MainNavigation> instance;
};
// The strip on record is held by the current application as a service, so Instance must check that
// there is an application before it asks.
NavigationState& State() {
    return engine::Application::Current().Service<NavigationState>();
}
}  // namespace

void MainNavigation::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("slideDuration", slideDuration);
    DescribeActions(fields);
}

MainNavigation* MainNavigation::Instance() {
    if (!engine::Application::HasCurrent()) return nullptr;
    return State().instance.Get();
}

void MainNavigation::Awake() {
    // These three are read before SetExpansion, which overwrites the strip's x and cell size. Read
    // after a fold to 0 they would be zero, and the strip could not unfold again.
    slideBarRect = slideBar->Owner().Rect();
    navButtonExpandedCellSize = slideBar->CellSize();
    slideOutExpandedXPos = slideBarRect->AnchoredPosition().x;
    SetExpansion(slideOut ? 1.0f : 0.0f);
    State().instance = engine::Ref<MainNavigation>(this);
}

void MainNavigation::DescribeActions(engine::Fields& fields) {
    // Plays the click sound, then runs the action. The action is moved into the inner lambda
    // because it is run long after this method has returned.
    auto clickThen = [&fields](std::string_view name, std::function<void()> action) {
        fields.Action(name, [action = std::move(action)] {
            AudioUtil::PlayButtonClick();
            action();
        });
    };
    clickThen("Slide", [this] { ToggleSlideBar(); });
    clickThen("Home", [] { HomeUtil::GoHome(); });
    clickThen("Quests", [] { Windows::Open(ScreenWindows::QUEST_LOG); });
    clickThen("Allies", [] { Windows::Open(ScreenWindows::ALLY_ROSTER); });
    clickThen("Formations", [] { Windows::Open(ScreenWindows::FORMATIONS); });
    clickThen("Guild", [] {
        WorldViews::Current().LoadGuildSceneIfInGuild([] { Windows::Open(ScreenWindows::GUILD_LIST); });
    });
    // The raid list is the one destination that opens without a click.
    fields.Action("Raids", [] { Windows::Open(ScreenWindows::RAID_LIST, RaidType::Public); });
    // Instances and Summon open the same window and differ in the instance type passed to it.
    clickThen("Instances", [] { Windows::Open(WorldWindows::INSTANCES, InstanceType::None); });
    clickThen("Summon", [] { Windows::Open(WorldWindows::INSTANCES, InstanceType::Group); });
}

void MainNavigation::SetLocationText(const std::string& text) {
    locationName->SetText(text);
}

void MainNavigation::EnableNavigation(bool enable) {
    slideButton->SetInteractable(enable);
    // Both states change together, so Update finds nothing left to animate.
    slideOut = enable;
    SetExpansion(enable ? 1.0f : 0.0f);
}

engine::Button* MainNavigation::GetButton(NavButtons navButton) const {
    switch (navButton) {
        case NavButtons::Home:
            return homeButton.Get();
        case NavButtons::Quests:
            return questsButton.Get();
        case NavButtons::Allies:
            return alliesButton.Get();
        case NavButtons::Formations:
            return formationsButton.Get();
        case NavButtons::Guild:
            return guildButton.Get();
        case NavButtons::Raids:
            return raidsButton.Get();
        case NavButtons::Instances:
            return trackerButton.Get();
        case NavButtons::SummonGroupInstance:
            return summonButton.Get();
    }
    return nullptr;
}

void MainNavigation::ToggleSlideBar() {
    slideOut = !slideOut;
    slideArrow->Owner().SetLocalScale(slideOut ? glm::vec3(1, 1, 0) : glm::vec3(-1, 1, 0));
}

void MainNavigation::Update() {
    const float target = slideOut ? 1.0f : 0.0f;
    if (Approximately(expansionAmount, target)) return;
    // Unscaled time keeps the slide at its pace when game time is slowed. With a duration of 0.1
    // s, a frame of 0.02 s moves 0.2, so a full slide takes five frames.
    const float step = engine::Application::Current().Time().unscaledDeltaTime / slideDuration;
    const float moved = target > expansionAmount ? expansionAmount + step : expansionAmount - step;
    // The clamp stops an overshoot: 0.9 plus a step of 0.2 ends at 1.0 and not at 1.1, from where
    // the strip would swing back.
    SetExpansion(std::clamp(moved, 0.0f, 1.0f));
}

void MainNavigation::SetExpansion(float expansion) {
    expansionAmount = expansion;
    auto position = slideBarRect->AnchoredPosition();
    position.x = Lerp(0, slideOutExpandedXPos, expansion);
    slideBarRect->SetAnchoredPosition(position);
    // The buttons regain their height almost at once while the strip widens evenly.
    const glm::vec2 cell(Lerp(0, navButtonExpandedCellSize.x, expansion),
                         Lerp(0, navButtonExpandedCellSize.y, std::pow(expansion, 0.1f)));
    // At an expansion of 0.1 the cell has a tenth of its width but about 79% of its height, as 0.1
    // to the power 0.1 is about 0.79.
    slideBar->SetCellSize(cell);
    if (auto* decor = slideBarBGDecor.Get()) decor->SetCellSize(cell);
    auto endPosition = slideEndRect->AnchoredPosition();
    // The end cap runs the other way, from the strip's unfolded x down to 0, and fastest at the
    // start: at an expansion of 0.25 it is already halfway.
    endPosition.x = Lerp(slideOutExpandedXPos, 0, std::pow(expansion, 0.5f));
    slideEndRect->SetAnchoredPosition(endPosition);
}

}  // namespace corvel
