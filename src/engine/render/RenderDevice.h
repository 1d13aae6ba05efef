#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace corvel::engine {

class Texture;
class Window;

/// Rasterises finished draw lists with the platform's renderer (accelerated or software), onto a window,
/// an offscreen picture or a render target. It uploads textures when their pixels change and forgets them
/// when they are gone, or when no frame drew them for a couple of seconds and their pixels can be made
/// again. A frame whose list equals the last one is not drawn at all. The software renderer keeps a decoded
/// picture no larger than it is drawn, and only the part of it that is drawn: a frame that draws it larger,
/// or more of it, has it decoded again.
class RenderDevice {
public:
    struct Stats {
        std::uint64_t framesDrawn = 0;
        std::uint64_t framesSkipped = 0;
        std::uint64_t batchesDrawn = 0;
        std::uint64_t texturesUploaded = 0;
        std::uint64_t batchesAsSpans = 0;  // Of those drawn, the ones that the span path drew.
    };

    /// A device that draws into a picture of its own, with the software renderer; for tests and tools.
    static std::unique_ptr<RenderDevice> Offscreen(int width, int height);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// The output's size in pixels.
    glm::ivec2 OutputSize() const;
    /// The name the platform gives its renderer ("software", "opengl", ...).
    std::string RendererName() const;

    /// Draws a finished list over the background and shows it, unless neither the list, the background nor
    /// the output's size changed since the last frame. Returns whether it drew.
    bool DrawFrame(const DrawList& list, const Color& background);
    /// Draws a finished list into a render target, always, and leaves the output as it was.
    void DrawToTarget(const DrawList& list, Texture& target, const Color& background);
    /// Copies a render target's pixels into the texture's kept copy, for saving or deriving.
    void ReadBack(Texture& target);
    /// The output's pixels as they are, RGBA rows from the top, where the renderer can read them.
    std::vector<std::uint8_t> ReadOutput();
    /// The last frame as a texture: drawn again off to the side and read, so that it works on every renderer.
    std::shared_ptr<Texture> CaptureFrame();
    /// Makes the next frame draw even when unchanged (the window was exposed or resized).
    void Invalidate();
    /// Whether the output still shows the last frame drawn: nothing invalidated it and its size held.
    bool ShowsLastFrame() const;
    /// Passes a frame that is known to be the last one again without being given its list: the screen is
    /// left alone, as DrawFrame would leave it, and textures that the picture does not use are let go.
    void KeepFrame();

    /// Lets go of the copy of a texture that the screen has stopped showing, such as a hidden screen's
    /// picture, without waiting for it to sit idle: once a frame that does not draw it is on the screen,
    /// the one on it now or the next. A texture whose pixels cannot be made again keeps its copy.
    void LetGoOnceHidden(const Texture& texture);

    /// With smoothing off every texture is drawn unfiltered, whatever it asks for.
    void SetSmoothing(bool on);
    bool Smoothing() const { return smoothing; }
    /// With the span path off, the software renderer draws every textured triangle through its general
    /// path, which the span path matches pixel for pixel; for comparing the two.
    void SetSpanPath(bool on);

    const Stats& Statistics() const { return stats; }
    /// The size of the device's copy of a texture, or none while it holds none: smaller than the texture
    /// where the software renderer keeps it shrunk or holds only a part of it.
    std::optional<glm::ivec2> KeptSize(const Texture& texture) const;

private:
    friend class Window;
    struct Backend;
    explicit RenderDevice(std::unique_ptr<Backend> backend);
    /// For the window: a device over the platform renderer that the window made and keeps.
    static std::unique_ptr<RenderDevice> ForWindowRenderer(void* platformRenderer);
    void Rasterise(const DrawList& list, const Color& background, int outputHeight);

    std::unique_ptr<Backend> backend;
    DrawList lastFrame;
    Color lastBackground;
    glm::ivec2 lastSize{0};
    bool hasLastFrame = false;
    bool smoothing = true;
    Stats stats;
};

}  // namespace corvel::engine
