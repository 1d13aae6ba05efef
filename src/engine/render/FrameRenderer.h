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
    /// Whether something it draws changed without counting itself in SceneChanges (a mesh written in
    /// place); asked in a frame that would otherwise be still.
    virtual bool ChangedUnannounced() { return false; }
};

/// Builds the frame's one sorted list from every source and hands it to the device, which leaves the
/// screen alone when the list equals the last frame's. While nothing that is drawn changes (see
/// SceneChanges) and the output keeps its size, the list is not built again at all: a still screen costs
/// nothing to draw. Builds with checks still build it and report a picture that changed unannounced.
/// Without a device (tests, benchmarks) the list is built all the same and can be read.
class FrameRenderer final : public FrameSystem {
public:
    /// The application's frame renderer, added on first use.
    static FrameRenderer& Of(Application& app);

    void AddSource(DrawSource& source);
    void RemoveSource(const DrawSource& source);

    /// The device that shows the frames, or none; it must outlive its use here.
    void SetDevice(RenderDevice* value) {
        device = value;
        listRevision = 0;
    }
    RenderDevice* Device() const { return device; }
    void SetBackground(const Color& value) {
        if (value == background) return;
        background = value;
        listRevision = 0;
    }
    const Color& Background() const { return background; }

    /// The output's size in pixels: the device's, or the input's screen size without one.
    glm::ivec2 ScreenSize() const;
    /// The last frame's finished list.
    const DrawList& Frame() const { return list; }
    /// Whether the device drew the last frame (false when it was unchanged, or with no device).
    bool DrewLastFrame() const { return drew; }
    /// How many frames built their list; a still screen builds none (the check's lists do not count).
    std::uint64_t ListsBuilt() const { return listsBuilt; }
    /// Whether a frame in which nothing was marked as changed builds its list anyway and reports, as an
    /// error, a picture that differs from the last: on in builds with checks, so that every test catches a
    /// change that forgot to say so.
    void SetCheckStillFrames(bool on) { checkStillFrames = on; }

    void Poll() override;
    void Draw() override;

private:
    bool StillFrame(glm::ivec2 screen);
    void BuildList(DrawList& into, glm::ivec2 screen);
    void CheckStillFrame(glm::ivec2 screen);

    std::vector<DrawSource*> sources;
    RenderDevice* device = nullptr;
    Color background{0.09f, 0.075f, 0.12f, 1};
    DrawList list;
    std::uint64_t listRevision = 0;  // The picture's revision when the list was built; 0 for none.
    glm::ivec2 listScreen{0};
    std::uint64_t listsBuilt = 0;
    bool drew = false;
#ifdef NDEBUG
    bool checkStillFrames = false;
#else
    bool checkStillFrames = true;
#endif
};

}  // namespace corvel::engine
