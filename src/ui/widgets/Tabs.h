#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "ui/templates/Spawners.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

/// A plain push button of a tab, which shows an extra object while its tab is on.
class TabButton final : public engine::Button {
public:
    void Describe(engine::Fields& fields) override;
    void SetVisualToIsOn(bool isOn);
    void ToggleOnMode();

private:
    engine::Ref<engine::Node> showIfOn;
};

/// A standard button as a tab's button, with an extra object shown while its tab is on.
struct StandardTabButton {
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> Button;
    engine::Ref<engine::Node> showIfOn;

    void Describe(engine::Fields& fields);
    void SetVisualToIsOn(bool isOn);
    void ToggleOnMode();
};

/// Pages switched by their tab buttons: exactly one tab is current, or none where that is allowed.
class TabGroup {
public:
    /// A tab: its button (plain, or else standard) and its page, active exactly while it is current.
    /// Features derive their own tabs from it.
    struct Tab : std::enable_shared_from_this<Tab> {
        TabGroup* tabGroup = nullptr;
        engine::Ref<TabButton> plainTabButton;
        engine::Ref<StandardCorvelButtonSpawnerBehaviour> standardTabButtonSpawner;
        engine::Ref<engine::Node> tabContent;

        virtual ~Tab() = default;
        virtual void Describe(engine::Fields& fields);
        bool IsCurrentTab() const;
        void SetTabButtonInteractable(bool value);
        void SetTabName(std::string tabName);
        /// What a click on the tab's button does: makes it current.
        void OnClicked();
        void UpdateState(bool isCurrent);
    };

    /// Binds every tab and selects the active one, or the first when none is given and an empty
    /// selection is not allowed.
    TabGroup(std::vector<std::shared_ptr<Tab>> tabs, std::shared_ptr<Tab> activeTab, bool allowNoneActive);
    TabGroup(const TabGroup&) = delete;
    TabGroup& operator=(const TabGroup&) = delete;

    const std::shared_ptr<Tab>& CurrentTab() const { return currentTab; }
    void SetCurrentTab(const std::shared_ptr<Tab>& tab);
    const std::vector<std::shared_ptr<Tab>>& Tabs() const { return tabs; }

    engine::Event<> OnTabChanged;

private:
    std::vector<std::shared_ptr<Tab>> tabs;
    std::shared_ptr<Tab> currentTab;
    bool allowNoneActive = false;
};

/// Builds a tab group from the tabs listed in the scene; the first becomes current.
class Tabs final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    TabGroup* Group() const { return group.get(); }
    /// The toolkit toggle group on the same object, for screens that want one; found once and kept.
    engine::ToggleGroup* GetToggleGroup();
    const std::shared_ptr<TabGroup::Tab>& CurrentTab() const;
    void SetCurrentTab(const std::shared_ptr<TabGroup::Tab>& tab);

protected:
    void Awake() override;

private:
    std::vector<std::shared_ptr<TabGroup::Tab>> tabs;
    std::unique_ptr<TabGroup> group;
    engine::Ref<engine::ToggleGroup> toggleGroup;
};

/// Standard buttons paired with pages: the page of the last pressed button is shown, its button On.
class StandardCorvelTabbedContent final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Raises that button's click, which shows its page; an index outside the buttons is ignored.
    void SelectTab(int buttonIndex);
    StandardCorvelButtonSpawnerBehaviour* CurrentButton() const { return currentButton.Get(); }
    engine::RectTransform* CurrentContent() const { return currentContent.Get(); }

    /// Raised when another page is shown.
    engine::Event<> OnTabChanged;

protected:
    void Start() override;

private:
    void Show(StandardCorvelButtonSpawnerBehaviour* button, engine::RectTransform* page);

    std::vector<engine::Ref<StandardCorvelButtonSpawnerBehaviour>> buttons;
    std::vector<engine::Ref<engine::RectTransform>> contents;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> currentButton;
    engine::Ref<engine::RectTransform> currentContent;
    std::optional<int> tabToSelect;
};

/// The template of a bar of tabs: the row settings that its spawner gives the row of tab buttons.
class TabbedBarTemplate final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    engine::RectOffset m_Padding;
    engine::ChildAlignment m_ChildAlignment = engine::ChildAlignment::UpperLeft;
    float m_Spacing = 0;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = false;
    bool m_ChildControlHeight = false;
};

/// Where a screen wants a bar of tabs: the clone draws the bar, and its row settings reach the row that
/// holds the screen's tab buttons.
class TabbedBarSpawner final : public SpawnerBehaviour<TabbedBarTemplate> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void InstanceSetup(TabbedBarTemplate& instance) override;

private:
    engine::Ref<engine::HorizontalOrVerticalLayoutGroup> tabList;
};

}  // namespace corvel
