/*
 * Loads the nav bar's scene on top of those already open, and shows the bar for a spawner's
 * screen.
 */
#include "screens/world/navigation/PlayerNavBar.h"

#include "engine/core/Application.h"

namespace corvel {

void PlayerNavBarLoader::Load() {
    engine::Application::Current().LoadScene(SCENE, engine::Application::LoadMode::Additive);
}

void PlayerNavBarSpawner::OnSetup() {
    GenericUIAssetRoot::OnSetup();
    if (auto screen = Asset()) PlayerNavBar::Instance()->Show(screen);
}

}  // namespace corvel
