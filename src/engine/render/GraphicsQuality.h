#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace corvel::engine {

class RenderDevice;

/// The graphics quality levels a player can choose between, lowest first, and the one in force. The lowest
/// level draws every texture unfiltered, which is cheapest; the others filter as each texture asks.
class GraphicsQuality {
public:
    GraphicsQuality();
    explicit GraphicsQuality(std::vector<std::string> names, int current);

    const std::vector<std::string>& Names() const { return names; }
    int Count() const { return int(names.size()); }
    int Current() const { return current; }
    /// Clamped to the levels there are; raises OnChanged when the level changes.
    void Set(int level);
    /// Applies the current level to a device.
    void ApplyTo(RenderDevice& device) const;

    Event<int> OnChanged;

private:
    std::vector<std::string> names;
    int current = 0;
};

}  // namespace corvel::engine
