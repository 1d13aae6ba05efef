#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

namespace corvel::engine {
class Node;
}

namespace corvel {

class ICharacterVisualData;

/// The loading that the avatar kinds share.
class AvatarUtil {
public:
    /// With toMemory, loads the asset of any class from the archive and waits for it; without, only
    /// fetches the archive, done at once when it is loaded already or no manifest is held. Either way it
    /// ends, asset or not.
    static engine::Task<> PreloadBundle(std::string bundleName, std::string assetID, bool toMemory,
                                        bool suppressLoading);
    /// Makes a holder "Avatar" under parent (in a layout, a rectangle standing on its parent's bottom
    /// centre), loads the figure's template from the archive behind the loading screen and places a copy
    /// of it in the holder. When the holder is gone by then, or no template came, the holder stays empty.
    /// Fetches, side by side, the doll template of the look's body shape and the archives of its drawn
    /// equipment that the equipment book knows; nothing for a look without a body shape.
    static engine::Task<> Preload(std::shared_ptr<const ICharacterVisualData> character, bool toMemory,
                                  bool suppressLoading);
    /// Makes a holder "Avatar" at 0.6 scale under parent (drawn as UI images with asGraphic) and shows
    /// the dressed doll in it.
    static engine::Task<> LoadAndInstantiatePaperDoll(std::shared_ptr<const ICharacterVisualData> character,
                                                      engine::Ref<engine::Node> parent, bool asGraphic);
    static engine::Task<> LoadAndInstantiateSkeletalFighter(std::string bundleName, std::string assetID,
                                                            engine::Ref<engine::Node> parent, bool asGraphic);
};

}  // namespace corvel
