/*
 * Collects the items of the registered sources into one sorted list and hands it to the device, or
 * skips that work when the picture's revision, the screen size and the sources all report no
 * change. Poll passes the device's size to the input, and Draw chooses between keeping the frame
 * and building a new one. A listRevision of 0 means that the kept list may not be reused, so a
 * change of sources, device or background forces a build.
 */
#include "engine/render/FrameRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderDevice.h"

namespace corvel::engine {

FrameRenderer& FrameRenderer::Of(Application& app) {
    if (auto* system = app.System<FrameRenderer>()) return *system;
    auto made = std::make_shared<FrameRenderer>();
    app.AddSystem(made);
    return *made;
}

// Only the address is kept, so a source must be removed before it is destroyed. Adding it twice
// has no effect, or it would draw twice.
void FrameRenderer::AddSource(DrawSource& source) {
    if (std::find(sources.begin(), sources.end(), &source) != sources.end()) return;
    sources.push_back(&source);
    listRevision = 0;
}

void FrameRenderer::RemoveSource(const DrawSource& source) {
    if (std::erase(sources, &source) > 0) listRevision = 0;
}

glm::ivec2 FrameRenderer::ScreenSize() const {
    if (device) return device->OutputSize();
    return EventSystem::Of(Application::Current()).GetInput().ScreenSize();
}

void FrameRenderer::Poll() {
    // The pointer and the canvases see the same screen as the device draws.
    if (device) EventSystem::Of(Application::Current()).GetInput().SetScreenSize(device->OutputSize());
}

bool FrameRenderer::StillFrame(glm::ivec2 screen) {
    return listRevision != 0 && listRevision == SceneChanges::PictureRevision() && screen == listScreen &&
           list.Finished() && (!device || device->ShowsLastFrame()) &&
           std::none_of(sources.begin(), sources.end(),
                        [](DrawSource* source) { return source->ChangedUnannounced(); });
}

void FrameRenderer::BuildList(DrawList& into, glm::ivec2 screen) {
    into.Clear();
    // A copy, because a source may add or remove others while it collects, which would invalidate
    // the loop's iterators. Such a change resets listRevision, so the next frame builds again.
    const auto snapshot = sources;
    for (auto* source : snapshot) source->Collect(into, screen);
    into.Finish();
}

void FrameRenderer::CheckStillFrame(glm::ivec2 screen) {
    DrawList fresh;
    BuildList(fresh, screen);
    if (fresh == list) return;
    Log::Error(
        "The picture changed in frame {} although nothing drawn was marked as changed ({} triangles "
        "in {} batches, were {} in {})",
        Application::Current().Time().frame, fresh.TriangleCount(), fresh.Batches().size(),
        list.TriangleCount(), list.Batches().size());
    // The fresh list becomes the one to compare with, so that one forgotten change is not reported
    // again in each later frame.
    list = std::move(fresh);
    drew = device && device->DrawFrame(list, background);
}

void FrameRenderer::Draw() {
    const glm::ivec2 screen = ScreenSize();
    if (StillFrame(screen)) {
        drew = false;
        if (device) device->KeepFrame();
        if (checkStillFrames) CheckStillFrame(screen);
        return;
    }
    // Taken before the sources are asked: what changes while they draw (a glyph added to an atlas) draws
    // once more in the next frame.
    listRevision = SceneChanges::PictureRevision();
    listScreen = screen;
    BuildList(list, screen);
    ++listsBuilt;
    drew = device && device->DrawFrame(list, background);
}

}  // namespace corvel::engine
