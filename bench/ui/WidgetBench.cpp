/*
 * Measures a long scrolled list of widgets when nothing changes, both as a whole frame and as the
 * UI's layout and collection alone, and when it scrolls on every frame. Each benchmark builds its
 * own screen, already stepped a few times, before timing starts. The still whole-frame run also
 * proves its premise: it fails if a layout was rebuilt or if the final draw list differs from the
 * first.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/text/Text.h"

namespace corvel::engine {
namespace {

/// A scrolled list of 250 rows, each a button with a background, an icon and a label: 1,000 widgets.
struct ListScreen {
    Application app{Application::Options{{}, 1, true}};
    // Points into the node tree that app keeps, so it is valid only as long as app is.
    ScrollRect* scroll = nullptr;

    ListScreen() {
        EventSystem::Of(app).GetInput().SetScreenSize({1280, 720});
        Node& canvas = app.CreateNode("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        auto view = Add(canvas, "List", {600, 640});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = &view->AddComponent<ScrollRect>();
        auto content = Add(*view, "Content", {600, 250 * 48});
        content->Rect()->SetAnchors({0, 1}, {1, 1});
        content->Rect()->SetPivot({0.5f, 1});
        // With the anchors now stretched across the view's width, the x of the size is added to
        // that width, so the 600 given above has to become 0. The height stays 250 * 48 = 12000,
        // against a view of 640.
        content->Rect()->SetSizeDelta({0, 250 * 48});
        content->Rect()->SetAnchoredPosition({0, 0});
        auto& column = content->AddComponent<VerticalLayoutGroup>();
        column.SetChildForceExpand(true, false);
        column.SetChildControl(true, false);
        scroll->SetContent(content->Rect());
        scroll->SetHorizontal(false);
        for (int i = 0; i < 250; ++i) {
            auto row = Add(*content, "Row", {600, 48});
            row->AddComponent<Image>().SetColor({0.2f, 0.17f, 0.25f, 1});
            row->AddComponent<Button>();
            Add(*row, "Icon", {40, 40}, {-270, 0})->AddComponent<Image>();
            auto& label = Add(*row, "Label", {400, 40}, {20, 0})->AddComponent<Text>();
            label.SetText("Row " + std::to_string(i) + ": a sword of the north");
        }
        // Lets the layout settle, so that the rebuild count read by the still benchmark starts
        // from a finished screen.
        for (int i = 0; i < 3; ++i) app.Step();
    }

    std::shared_ptr<Node> Add(Node& parent, std::string name, glm::vec2 size, glm::vec2 position = {0, 0}) {
        auto node = Node::Create(std::move(name));
        node->SetParent(&parent, false);
        auto& rect = node->AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return node;
    }
};

void StillScreenOfAThousandWidgets(benchmark::State& state) {
    ListScreen screen;
    auto& layouts = UISystem::Of(screen.app).Layouts();
    const auto rebuilds = layouts.RebuildCount();
    // This has to be a copy: a reference would follow the renderer's current frame and the
    // comparison below would compare it with itself.
    const DrawList before = FrameRenderer::Of(screen.app).Frame();
    for (auto _ : state) screen.app.Step();
    if (layouts.RebuildCount() != rebuilds) state.SkipWithError("a still screen was laid out again");
    // An unchanged list is what lets the device skip rasterising the frame.
    if (!(FrameRenderer::Of(screen.app).Frame() == before))
        state.SkipWithError("a still screen changed its picture");
}
BENCHMARK(StillScreenOfAThousandWidgets)->Unit(benchmark::kMillisecond);

/// The UI's own share of a still frame: the layout step and building its part of the list.
void StillScreenUIShare(benchmark::State& state) {
    ListScreen screen;
    auto& ui = UISystem::Of(screen.app);
    DrawList list;
    for (auto _ : state) {
        ui.Layout();
        list.Clear();
        ui.Collect(list, {1280, 720});
        list.Finish();
    }
}
BENCHMARK(StillScreenUIShare)->Unit(benchmark::kMillisecond);

void ScrollingAThousandWidgets(benchmark::State& state) {
    ListScreen screen;
    float position = 1;
    for (auto _ : state) {
        // Starts at 1 and goes down by 0.01 a frame, jumping back to 1 once at or below 0.01.
        // Testing before subtracting keeps the position above 0 despite float rounding, and each
        // frame gets a position other than the last, so none is a still one.
        position = position <= 0.01f ? 1 : position - 0.01f;
        screen.scroll->SetVerticalNormalizedPosition(position);
        screen.app.Step();
    }
}
BENCHMARK(ScrollingAThousandWidgets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvel::engine
