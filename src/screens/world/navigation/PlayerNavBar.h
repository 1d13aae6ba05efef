#pragma once

#include "ui/assets/UIAssetRoot.h"
#include "ui/hud/AbstractHUD.h"

namespace corvel {

class PlayerNavBar;

/// Brings the nav bar in from its own scene.
class PlayerNavBarLoader final : public AbstractHUD<PlayerNavBar, PlayerNavBarLoader>::AbstractHUDLoader {
public:
    static constexpr const char* SCENE = "PlayerNavBar";

protected:
    void Load() override;
};

/// The bar over the world scenes that holds the navigation strip.
class PlayerNavBar final : public AbstractHUD<PlayerNavBar, PlayerNavBarLoader> {};

/// Placed in a screen's content to show the nav bar while that screen is on its stack.
class PlayerNavBarSpawner final : public GenericUIAssetRoot {
protected:
    void OnSetup() override;
};

}  // namespace corvel
