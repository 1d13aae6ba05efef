#include "engine/render/FrameRenderer.h"

#include <algorithm>

#include "engine/input/EventSystem.h"
#include "engine/render/RenderDevice.h"

namespace corvel::engine {

FrameRenderer& FrameRenderer::Of(Application& app) {
    if (auto* system = app.System<FrameRenderer>()) return *system;
    auto made = std::make_shared<FrameRenderer>();
    app.AddSystem(made);
    return *made;
}

void FrameRenderer::AddSource(DrawSource& source) {
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void FrameRenderer::RemoveSource(const DrawSource& source) {
    std::erase(sources, &source);
}

glm::ivec2 FrameRenderer::ScreenSize() const {
    if (device) return device->OutputSize();
    return EventSystem::Of(Application::Current()).GetInput().ScreenSize();
}

void FrameRenderer::Poll() {
    // The pointer and the canvases see the same screen as the device draws.
    if (device) EventSystem::Of(Application::Current()).GetInput().SetScreenSize(device->OutputSize());
}

void FrameRenderer::Draw() {
    const glm::ivec2 screen = ScreenSize();
    list.Clear();
    const auto snapshot = sources;
    for (auto* source : snapshot) source->Collect(list, screen);
    list.Finish();
    drew = device && device->DrawFrame(list, background);
}

}  // namespace corvel::engine
