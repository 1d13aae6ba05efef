#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

namespace corvel::engine {
class Node;
}

namespace corvel {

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
    static engine::Task<> LoadAndInstantiateSkeletalFighter(std::string bundleName, std::string assetID,
                                                            engine::Ref<engine::Node> parent, bool asGraphic);
};

}  // namespace corvel
