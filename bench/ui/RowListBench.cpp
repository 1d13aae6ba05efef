#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"

namespace corvel::engine {
namespace {

/// A list of rows with a background and a label, made from a template; in a scroll view when virtual.
struct RowScreen {
    Application app{Application::Options{{}, 1, true}};
    ScrollRect* scroll = nullptr;
    RowList* list = nullptr;
    std::vector<std::string> models;

    RowScreen(int rows, bool virtualize) {
        EventSystem::Of(app).GetInput().SetScreenSize({1280, 720});
        Node& canvas = app.CreateNode("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        auto view = Add(canvas, "List", {600, 640});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = &view->AddComponent<ScrollRect>();
        auto content = Add(*view, "Content", {0, 640});
        content->Rect()->SetAnchors({0, 1}, {1, 1});
        content->Rect()->SetPivot({0.5f, 1});
        scroll->SetContent(content->Rect());
        scroll->SetHorizontal(false);
        scroll->SetMovement(MovementType::Unrestricted);
        if (!virtualize) {
            auto& column = content->AddComponent<VerticalLayoutGroup>();
            column.SetChildForceExpand(true, false);
            column.SetChildControl(true, false);
        }
        auto row = Add(*content, "Row", {0, 48});
        row->Rect()->SetAnchors({0, 1}, {1, 1});
        row->Rect()->SetPivot({0.5f, 1});
        row->AddComponent<Image>().SetColor({0.2f, 0.17f, 0.25f, 1});
        Add(*row, "Label", {400, 40}, {20, 0})->AddComponent<Text>();
        list = &content->AddComponent<RowList>();
        list->SetTemplate(*row);
        list->SetVirtualize(virtualize);
        for (int i = 0; i < rows; ++i)
            models.push_back("Row " + std::to_string(i) + ": a sword of the north");
        Show();
        for (int i = 0; i < 3; ++i) app.Step();
    }

    void Show() {
        list->ShowRows(models.size(), [this](Node& row, std::size_t index) {
            row.Find("Label")->GetComponent<Text>()->SetText(models[index]);
        });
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

/// A list of 10,000 rows scrolled a little every frame: only the rows in view are alive.
void ScrollingAVirtualListOfTenThousandRows(benchmark::State& state) {
    RowScreen screen(10000, true);
    float offset = 0;
    std::size_t mostRows = 0;
    for (auto _ : state) {
        offset = std::fmod(offset + 37, 10000 * 48.0f - 640);
        screen.scroll->Content()->SetAnchoredPosition({0, offset});
        screen.app.Step();
        mostRows = std::max(mostRows, screen.list->MadeRows());
    }
    state.counters["rows alive"] = static_cast<double>(mostRows);
    if (mostRows > 640 / 48 + 2 + 2 * 2) state.SkipWithError("more rows alive than the view and its margin");
}
BENCHMARK(ScrollingAVirtualListOfTenThousandRows)->Unit(benchmark::kMillisecond);

/// Showing a 500-row list again with other text: every row is reused. The argument puts the list in a scroll
/// view that makes only the rows in view, as a long list does (1), or lays all 500 out in a column (0).
void RebuildingAListOfFiveHundredRows(benchmark::State& state) {
    RowScreen screen(500, state.range(0) != 0);
    int round = 0;
    for (auto _ : state) {
        for (auto& model : screen.models) model.back() = static_cast<char>('a' + round % 26);
        ++round;
        screen.Show();
        screen.app.Step();
    }
    state.counters["rows alive"] = static_cast<double>(screen.list->MadeRows());
}
BENCHMARK(RebuildingAListOfFiveHundredRows)
    ->ArgName("virtual")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvel::engine
