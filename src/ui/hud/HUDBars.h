#pragma once

#include <functional>
#include <vector>

namespace corvel {

class IUIAsset;

/// The bars that stay on screen across scene changes, as the framework sees them: each bar class
/// registers how to drop an asset's use of it, and the UIManager calls them all when an asset leaves
/// its stack. A bar that does not exist is never made for this.
class HUDBars {
public:
    using Hider = std::function<void(IUIAsset&)>;
    static void Register(const void* barClass, Hider hide);
    static void HideAll(IUIAsset& asset);
};

}  // namespace corvel
