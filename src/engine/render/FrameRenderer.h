#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/render/DrawList.h"

namespace corvel::engine {

class RenderDevice;

/// A part of the picture: the world's renderers, the canvases. Each adds its items to the frame's list.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    /// Adds this frame's items; screen is the output's size in pixels.
    virtual void Collect(DrawList& list, glm::ivec2 screen) = 0;
};

/// Builds the frame's one sorted list from every source and hands it to the device, which leaves the
/// screen alone when the list equals the last frame's. Without a device (tests, benchmarks) the list is
/// built all the same and can be read.
class FrameRenderer final : public FrameSystem {
public:
    /// The application's frame renderer, added on first use.
    static FrameRenderer& Of(Application& app);

    void AddSource(DrawSource& source);
    void RemoveSource(const DrawSource& source);

    /// The device that shows the frames, or none; it must outlive its use here.
    void SetDevice(RenderDevice* value) { device = value; }
    RenderDevice* Device() const { return device; }
    void SetBackground(const Color& value) { background = value; }
    const Color& Background() const { return background; }

    /// The output's size in pixels: the device's, or the input's screen size without one.
    glm::ivec2 ScreenSize() const;
    /// The last frame's finished list.
    const DrawList& Frame() const { return list; }
    /// Whether the device drew the last frame (false when it was unchanged, or with no device).
    bool DrewLastFrame() const { return drew; }

    void Poll() override;
    void Draw() override;

private:
    std::vector<DrawSource*> sources;
    RenderDevice* device = nullptr;
    Color background{0.09f, 0.075f, 0.12f, 1};
    DrawList list;
    bool drew = false;
};

}  // namespace corvel::engine
