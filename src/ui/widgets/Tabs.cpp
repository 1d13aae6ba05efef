/*
 * Switches pages by tab buttons in two separate ways, and hands row settings to bars of tabs. In
 * the first, a TabGroup built in Awake binds its tabs' clicks; a click goes from the tab back to
 * the group, which updates its tabs. In the second, buttons and contents are paired by index in
 * Start, and Show swaps one pair for another. Both store the new selection before raising
 * OnTabChanged, so listeners can read it.
 */
#include "ui/widgets/Tabs.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace corvel {

// ---- Tab buttons ----

void TabButton::Describe(engine::Fields& fields) {
    Button::Describe(fields);
    fields.Optional("showIfOn", showIfOn);
}

void TabButton::SetVisualToIsOn(bool isOn) {
    if (auto* node = showIfOn.Get()) node->SetActive(isOn);
}

// Flips the object from its own active flag. The tab group is not told, so its next UpdateState
// overwrites the result.
void TabButton::ToggleOnMode() {
    if (auto* node = showIfOn.Get()) node->SetActive(!node->ActiveSelf());
}

void StandardTabButton::Describe(engine::Fields& fields) {
    fields("Button", Button);
    fields.Optional("showIfOn", showIfOn);
}

void StandardTabButton::SetVisualToIsOn(bool isOn) {
    if (auto* node = showIfOn.Get()) node->SetActive(isOn);
}

void StandardTabButton::ToggleOnMode() {
    if (auto* node = showIfOn.Get()) node->SetActive(!node->ActiveSelf());
}

// ---- Tab group ----

void TabGroup::Tab::Describe(engine::Fields& fields) {
    fields.Optional("plainTabButton", plainTabButton);
    fields.Optional("standardTabButtonSpawner", standardTabButtonSpawner);
    fields.Optional("tabContent", tabContent);
}

bool TabGroup::Tab::IsCurrentTab() const {
    return tabGroup && tabGroup->CurrentTab().get() == this;
}

void TabGroup::Tab::SetTabButtonInteractable(bool value) {
    // The plain button wins when both are set; the spawner is used only without one. UpdateState
    // and the group's click binding choose in the same order, so all three act on the same button.
    if (auto* button = plainTabButton.Get())
        button->SetInteractable(value);
    else if (auto* spawner = standardTabButtonSpawner.Get())
        spawner->SetInteractable(value);
}

void TabGroup::Tab::SetTabName(std::string tabName) {
    if (auto* spawner = standardTabButtonSpawner.Get()) spawner->SetText(std::move(tabName));
}

void TabGroup::Tab::OnClicked() {
    // shared_from_this needs the tab to be owned by a shared_ptr, as the group's list holds it;
    // SetCurrentTab then looks that pointer up in the list.
    if (tabGroup) tabGroup->SetCurrentTab(shared_from_this());
}

void TabGroup::Tab::UpdateState(bool isCurrent) {
    if (auto* button = plainTabButton.Get())
        button->SetVisualToIsOn(isCurrent);
    else if (auto* spawner = standardTabButtonSpawner.Get())
        spawner->SetOnOffState(isCurrent ? OnOffState::On : OnOffState::Off);
    if (auto* content = tabContent.Get()) content->SetActive(isCurrent);
}

TabGroup::TabGroup(std::vector<std::shared_ptr<Tab>> tabList, std::shared_ptr<Tab> activeTab, bool allowNone)
    : tabs(std::move(tabList)), allowNoneActive(allowNone) {
    // Empty entries go first, because the loops here and in SetCurrentTab use each tab unchecked.
    std::erase(tabs, nullptr);
    for (const auto& tab : tabs) {
        // A raw pointer back to this group, so a tab listed in two groups obeys the one built
        // last.
        tab->tabGroup = this;
        // A tab bound by an earlier group still answers a click once.
        if (auto* button = tab->plainTabButton.Get())
            button->OnClick.Listen(tab.get(), &Tab::OnClicked);
        else if (auto* spawner = tab->standardTabButtonSpawner.Get())
            spawner->onClick.Listen(tab.get(), &Tab::OnClicked);
    }
    if (tabs.empty()) return;
    // Only a group that must have a selection falls back to the first tab. The selection is made
    // within the constructor, before outside code can listen to OnTabChanged.
    if (!activeTab && !allowNoneActive) activeTab = tabs.front();
    SetCurrentTab(activeTab);
}

void TabGroup::SetCurrentTab(const std::shared_ptr<Tab>& tab) {
    if (tab && std::find(tabs.begin(), tabs.end(), tab) == tabs.end()) return;
    if (!tab && !allowNoneActive) return;
    if (tab == currentTab) return;
    currentTab = tab;
    // currentTab is already set, so code run by a page's activation sees the new tab through
    // IsCurrentTab.
    for (const auto& each : tabs) each->UpdateState(each == currentTab);
    OnTabChanged.Raise();
}

void Tabs::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("tabs", tabs);
}

engine::ToggleGroup* Tabs::GetToggleGroup() {
    if (!toggleGroup)
        toggleGroup = engine::Ref<engine::ToggleGroup>(Owner().GetComponent<engine::ToggleGroup>());
    return toggleGroup.Get();
}

void Tabs::Awake() {
    group = std::make_unique<TabGroup>(tabs, nullptr, false);
}

const std::shared_ptr<TabGroup::Tab>& Tabs::CurrentTab() const {
    // A lasting empty pointer, so that a reference can be returned before Awake has built the
    // group.
    static const std::shared_ptr<TabGroup::Tab> none;
    return group ? group->CurrentTab() : none;
}

void Tabs::SetCurrentTab(const std::shared_ptr<TabGroup::Tab>& tab) {
    if (group) group->SetCurrentTab(tab);
}

// ---- Standard tabbed content ----

void StandardCorvelTabbedContent::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("buttons", buttons);
    fields.Optional("contents", contents);
}

void StandardCorvelTabbedContent::Start() {
    // Buttons and pages are matched by index alone, so lists of different length are refused
    // before anything is bound.
    if (buttons.size() != contents.size())
        throw std::invalid_argument("Contents and buttons length must be same for tabbed system");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = buttons[i].Get();
        auto* page = contents[i].Get();
        if (button) {
            const engine::Ref<StandardCorvelButtonSpawnerBehaviour> buttonRef(button);
            const engine::Ref<engine::RectTransform> pageRef(page);
            button->onClick.Add(this, [this, buttonRef, pageRef] { Show(buttonRef.Get(), pageRef.Get()); });
        }
        // The first pair becomes current without going through Show, so OnTabChanged is not raised
        // for it.
        if (i == 0) {
            currentButton = buttons[i];
            currentContent = contents[i];
            if (button) button->SetOnOffState(OnOffState::On);
            if (page) page->Owner().SetActive(true);
        } else {
            if (button) button->SetOnOffState(OnOffState::Off);
            if (page) page->Owner().SetActive(false);
        }
    }
    // Replayed only after the loop, which binds the clicks and makes pair 0 current; any earlier,
    // the loop would still switch the chosen button Off.
    if (const auto chosen = std::exchange(tabToSelect, std::nullopt)) SelectTab(*chosen);
}

void StandardCorvelTabbedContent::SelectTab(int buttonIndex) {
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= buttons.size()) return;
    // A window picks its tab in its set-up, before the buttons are bound: the choice waits for Start.
    if (!HasStarted()) {
        tabToSelect = buttonIndex;
        return;
    }
    if (auto* button = buttons[static_cast<std::size_t>(buttonIndex)].Get()) button->onClick.Raise();
}

void StandardCorvelTabbedContent::Show(StandardCorvelButtonSpawnerBehaviour* button,
                                       engine::RectTransform* page) {
    // The page, not the button, decides whether anything changes: a second button for the page
    // already shown leaves both buttons' states alone.
    if (page == currentContent.Get()) return;
    if (button) button->SetOnOffState(OnOffState::On);
    if (auto* previous = currentButton.Get()) previous->SetOnOffState(OnOffState::Off);
    if (page) page->Owner().SetActive(true);
    if (auto* previous = currentContent.Get()) previous->Owner().SetActive(false);
    currentButton = engine::Ref<StandardCorvelButtonSpawnerBehaviour>(button);
    currentContent = engine::Ref<engine::RectTransform>(page);
    OnTabChanged.Raise();
}

// ---- Tabbed bar ----

void TabbedBarTemplate::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("padding", m_Padding);
    fields.Optional("childAlignment", m_ChildAlignment);
    fields.Optional("spacing", m_Spacing);
    fields.Optional("childForceExpandWidth", m_ChildForceExpandWidth);
    fields.Optional("childForceExpandHeight", m_ChildForceExpandHeight);
    fields.Optional("childControlWidth", m_ChildControlWidth);
    fields.Optional("childControlHeight", m_ChildControlHeight);
}

void TabbedBarSpawner::Describe(engine::Fields& fields) {
    SpawnerBehaviour::Describe(fields);
    fields.Optional("tabList", tabList);
}

void TabbedBarSpawner::InstanceSetup(TabbedBarTemplate& instance) {
    SpawnerBehaviour::InstanceSetup(instance);
    auto* row = tabList.Get();
    if (!row) return;
    row->SetPadding(instance.m_Padding);
    row->SetChildAlignment(instance.m_ChildAlignment);
    row->SetSpacing(instance.m_Spacing);
    row->SetChildForceExpand(instance.m_ChildForceExpandWidth, instance.m_ChildForceExpandHeight);
    row->SetChildControl(instance.m_ChildControlWidth, instance.m_ChildControlHeight);
    // Rebuilt at once, after all the settings are in, so that the tab buttons' positions already
    // follow them when this returns.
    if (auto* rect = row->Owner().Rect()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace corvel
