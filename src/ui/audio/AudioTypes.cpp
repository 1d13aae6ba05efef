/*
 * Adds three component types to the application's type registry and gives GameScene a callback, so
 * the main theme's track is looked up only when that callback runs.
 */
#include "ui/audio/AudioTypes.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/assets/GameScene.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioPlayers.h"

namespace corvel {

void RegisterAudioTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<AudioManager>();
    types.Register<AudioListenerManager>();
    types.Register<AbilitySoundEffect>();
    GameScene::SetMainThemePlayer([] { MusicAudioPlayer::MainTheme().LoadAndPlay(); });
}

}  // namespace corvel
