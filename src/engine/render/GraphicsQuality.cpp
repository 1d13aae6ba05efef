/*
 * Keeps the chosen level within the list of names and turns it into a device setting: smoothing is
 * off at level 0 and on above it.
 */
#include "engine/render/GraphicsQuality.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/RenderDevice.h"

namespace corvel::engine {

GraphicsQuality::GraphicsQuality() : GraphicsQuality({"Low", "Medium", "High", "Ultra"}, 3) {}

GraphicsQuality::GraphicsQuality(std::vector<std::string> levelNames, int level)
    : names(std::move(levelNames)) {
    if (names.empty()) throw std::invalid_argument("there must be at least one quality level");
    current = std::clamp(level, 0, Count() - 1);
}

void GraphicsQuality::Set(int level) {
    level = std::clamp(level, 0, Count() - 1);
    // Compared after clamping: with four levels and 3 in force, Set(9) raises nothing.
    if (level == current) return;
    current = level;
    OnChanged.Raise(current);
}

void GraphicsQuality::ApplyTo(RenderDevice& device) const {
    device.SetSmoothing(current > 0);
}

}  // namespace corvel::engine
