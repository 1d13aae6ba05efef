#pragma once

#include <string>

#include "engine/async/Task.h"

namespace corvel {

/// The loading that the avatar kinds share.
class AvatarUtil {
public:
    /// With toMemory, loads the asset of any class from the archive and waits for it; without, only
    /// fetches the archive, done at once when it is loaded already or no manifest is held. Either way it
    /// ends, asset or not.
    static engine::Task<> PreloadBundle(std::string bundleName, std::string assetID, bool toMemory,
                                        bool suppressLoading);
};

}  // namespace corvel
