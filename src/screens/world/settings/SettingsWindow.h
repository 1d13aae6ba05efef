/*
 * Declares two windows, each split into an asset type, through which callers open it, and a root
 * type, which owns its controls. Opening goes through CreateAndShowInScene, which calls Show() of
 * the WindowUIAsset base. That base is given the asset type itself, so Show() returns a pointer of
 * exactly that type. The root is tied to its asset in the same way, through the argument of
 * UIAssetRoot.
 */
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
// The header uses these types only as template arguments, so the names are enough here; code that
// calls into a control needs its full header.
class Dropdown;
class Node;
class Slider;
class Text;
}  // namespace corvel::engine

namespace corvel {

class StandardCorvelButtonSpawnerBehaviour;

/// The settings window: the two volumes, the player's id, the forum, terms, support and community
/// links, the purchase restore and the graphics settings.
class SettingsWindowUIAsset final : public WindowUIAsset<SettingsWindowUIAsset> {
public:
    static constexpr const char* SCENE = "SettingsWindow";
    static std::shared_ptr<SettingsWindowUIAsset> CreateAndShowInScene() { return Show(); }
};

class SettingsWindow final : public UIAssetRoot<SettingsWindowUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    // The widgets are built in the order written here, and each receives this while the window is
    // still under construction.
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> graphicsButton{this, "Graphics"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> forumsButton{this, "Forums"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> tosButton{this, "Terms"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> supportButton{this, "Support"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> discordButton{this, "Community"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> restoreButton{this, "Restore"};
    engine::Widget<engine::Slider> musicSlider{this, "Music"};
    engine::Widget<engine::Slider> sfxSlider{this, "Effects"};
    engine::Widget<engine::Text> playerIDText{this, "PlayerID"};
};

/// The graphics quality, chosen on a slider and taken into use with Apply.
class GraphicsSettingsUIAsset final : public WindowUIAsset<GraphicsSettingsUIAsset> {
public:
    static constexpr const char* SCENE = "GraphicsSettingsWindow";
    static std::shared_ptr<GraphicsSettingsUIAsset> CreateAndShowInScene() { return Show(); }
};

class GraphicsSettingsWindow final : public UIAssetRoot<GraphicsSettingsUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    // Takes no value, unlike OnQualityMoved, which is handed a float by its caller.
    void Apply();
    void OnQualityMoved(float value);

    // Unlike the widgets below, these two references are declared without an owner or a name.
    engine::Ref<engine::Node> resolutionGroup;
    engine::Ref<engine::Dropdown> resolutionDropdown;
    engine::Widget<engine::Slider> qualitySlider{this, "Quality"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> applyButton{this, "Apply"};
};

}  // namespace corvel
