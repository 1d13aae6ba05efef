/*
 * Registers three audio types by name with the application's type registry and gives GameScene the
 * function that plays the main theme.
 */
#include "assets/audio/AudioTypes.h"

#include "assets/audio/AudioManager.h"
#include "assets/audio/AudioPlayers.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/assets/GameScene.h"

namespace corvel {

void RegisterAudioTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<AudioManager>("AudioManager");
    types.Register<AudioListenerManager>("AudioListenerManager");
    types.Register<AbilitySoundEffect>("AbilitySoundEffect");
    // MainTheme() is looked up when the callback runs, not during registration.
    GameScene::SetMainThemePlayer([] { MusicAudioPlayer::MainTheme().LoadAndPlay(); });
}

}  // namespace corvel
