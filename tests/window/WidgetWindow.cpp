// Opens a real window with a standard button, an input field, a dropdown and a scrolled list, and reports
// what the player does with them, so that a script can drive it with synthetic mouse and keyboard input and
// check the result.
//
//   corvel-widget-window REPORT [SECONDS]
//
// Once the first frame is on the screen, REPORT gets a line "ready BX BY FX FY DX DY LX LY" with the centres
// of the button, the field, the dropdown and the list in window points. Then it gets "clicked N" for each
// click, "typed TEXT" for each change of the field's text, "opened X Y" with the centre of the dropdown's
// third entry once its list is laid out, "picked N" for each choice and "scrolled Y" with how far the list's
// rows have moved, in canvas units, each time they move. The program ends when its window is closed or after
// SECONDS (default 30).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "BuildPaths.h"
#include "app/Boot.h"
#include "engine/EngineTypes.h"
#include "engine/core/Application.h"
#include "engine/render/GameWindow.h"
#include "engine/render/Window.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/text/Text.h"
#include "ui/theme/Theme.h"

namespace {

using namespace corvel;

/// The window's widgets; the list's rows are put in from SUPPLIES.
constexpr std::string_view SCENE = R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Ink" anchor="stretch"><Image color="ink"/></Node>
    <Node name="Title" anchor="top" position="0 -96" size="900 64">
      <Text style="title" horizontal="Center">A button, a field, a choice and a list</Text>
    </Node>
    <Node name="Press" size="240 64" position="-200 80">
      <StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Press"/>
    </Node>
    <Node name="Name" size="320 64" position="200 80">
      <Image sprite="Theme/Frames/inset" type="Sliced"/>
      <InputField textComponent="#Typed" placeholder="#Hint" characterLimit="16"/>
      <Node name="Hint" anchor="stretch" inset="16 8 16 8">
        <Text style="muted" vertical="Middle">Your name</Text>
      </Node>
      <Node name="Typed" anchor="stretch" inset="16 8 16 8"><Text style="body" vertical="Middle"/></Node>
    </Node>
    <Node name="Watch" use="Prefab/UI/Dropdown" size="320 64" position="-200 -40"/>
    <Node name="Supplies" size="320 152" position="200 -60">
      <Image sprite="Theme/Frames/inset" type="Sliced"/>
      <ScrollRect content="#Supplies/Viewport/Rows" viewport="#Supplies/Viewport" horizontal="false" inertia="false" scrollSensitivity="56"/>
      <Node name="Viewport" anchor="stretch" inset="8 8 8 8">
        <RectMask2D/>
        <Node name="Rows" anchor="stretch-top" pivot="0.5 1" size="0 0">
          <VerticalLayoutGroup spacing="8" childControlWidth="true" childControlHeight="false"
                               childForceExpandWidth="true" childForceExpandHeight="false"/>
          <ContentSizeFitter verticalFit="PreferredSize"/>
{rows}        </Node>
      </Node>
    </Node>
    <Node name="Status" anchor="bottom" position="0 64" size="900 48">
      <Text style="body" horizontal="Center">Nothing pressed yet</Text>
    </Node>
  </Node>
</Scene>)";

constexpr std::string_view SUPPLIES[] = {"Dried fish",  "Oat cakes", "Salted pork",  "Hard cheese",
                                         "Wild apples", "Honey jar", "Pine torches", "Lamp oil"};

/// The scene with one raised row of 48 units for each of the supplies.
std::string SceneText() {
    std::string rows;
    for (std::size_t i = 0; i < std::size(SUPPLIES); ++i)
        rows += fmt::format(R"(          <Node name="Row{}" size="0 48"><Image color="raised"/>
            <Node name="Label" anchor="stretch" inset="16 4 16 4"><Text style="body" vertical="Middle">{}</Text></Node>
          </Node>
)",
                            i, SUPPLIES[i]);
    return fmt::format(fmt::runtime(SCENE), fmt::arg("rows", rows));
}

/// The middle of a node's rectangle in window points, counted from the top left as the pointer is.
glm::vec2 CentreInPoints(const engine::Node& node, engine::Window& window) {
    const auto corners = node.Rect()->GetWorldCorners();
    const glm::vec2 pixels = (glm::vec2(corners.bottomLeft) + glm::vec2(corners.topRight)) * 0.5f;
    const float density = window.PixelDensity();
    return {pixels.x / density, (float(window.DrawableSize().y) - pixels.y) / density};
}

class Reporter {
public:
    explicit Reporter(const std::string& path) : out(path, std::ios::trunc) {}
    bool Good() const { return bool(out); }
    void Line(const std::string& line) { out << line << '\n' << std::flush; }

private:
    std::ofstream out;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: corvel-widget-window REPORT [SECONDS]\n");
        return 2;
    }
    Reporter report(argv[1]);
    if (!report.Good()) {
        std::fprintf(stderr, "corvel-widget-window: cannot write %s\n", argv[1]);
        return 2;
    }
    const double limit = argc > 2 ? std::stod(argv[2]) : 30;
    try {
        engine::Application::Options options;
        options.resourceRoots = {corvel::build::SOURCE_PACKAGE, corvel::build::BUILT_PACKAGE};
        engine::Application app(options);
        engine::RegisterEngineTypes(app);
        RegisterGameTypes(app);
        Theme::Apply(app);
        engine::UISystem::Of(app);
        auto& gameWindow =
            engine::GameWindow::Open(app, {.title = "Corvel widgets", .width = 1280, .height = 720});
        auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(SceneText(), "widgets.xml");
        for (auto& root : roots) app.ActiveScene().AddRoot(root);
        auto& canvas = *roots.front();

        // The spawned button and the layout are there after the first frames.
        for (int i = 0; i < 3; ++i) app.Step();
        auto* button = canvas.FindInSubtree("Press")->GetComponentInChildren<engine::Button>();
        auto* field = canvas.FindInSubtree("Name")->GetComponent<engine::InputField>();
        auto* status = canvas.FindInSubtree("Status")->GetComponentInChildren<engine::Text>();
        auto* watch = canvas.FindInSubtree("Watch")->GetComponent<engine::Dropdown>();
        if (!button || !field || !status || !watch)
            throw std::runtime_error("the scene lacks its button, field or dropdown");
        watch->AddOptions({"Ash keeps the watch", "Bram keeps the watch", "Corin keeps the watch"});
        watch->OnValueChanged.Add([&](int value) { report.Line(fmt::format("picked {}", value)); });
        auto* list = canvas.FindInSubtree("Supplies")->GetComponent<engine::ScrollRect>();
        if (!list) throw std::runtime_error("the scene lacks its list");
        list->OnValueChanged.Add([&](glm::vec2) {
            report.Line(fmt::format("scrolled {:.0f}", list->Content()->AnchoredPosition().y));
        });
        int clicks = 0;
        button->OnClick.Add([&] {
            ++clicks;
            status->SetText(fmt::format("Pressed {} time{}", clicks, clicks == 1 ? "" : "s"));
            report.Line(fmt::format("clicked {}", clicks));
        });
        field->OnValueChanged.Add([&](const std::string& text) { report.Line("typed " + text); });

        auto& window = gameWindow.GetWindow();
        const auto at = CentreInPoints(button->Owner(), window);
        const auto fieldAt = CentreInPoints(field->Owner(), window);
        const auto watchAt = CentreInPoints(watch->Owner(), window);
        const auto listAt = CentreInPoints(list->Owner(), window);
        report.Line(fmt::format("ready {:.0f} {:.0f} {:.0f} {:.0f} {:.0f} {:.0f} {:.0f} {:.0f}", at.x, at.y,
                                fieldAt.x, fieldAt.y, watchAt.x, watchAt.y, listAt.x, listAt.y));
        int framesOpen = 0;

        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        constexpr auto FRAME = std::chrono::microseconds(16667);
        while (!app.IsQuitting() && std::chrono::steady_clock::now() < until) {
            const auto began = std::chrono::steady_clock::now();
            app.Step();
            // The entries take their places in the frame after the list opens.
            framesOpen = watch->IsExpanded() ? framesOpen + 1 : 0;
            if (framesOpen == 2) {
                if (auto* entry = canvas.Root()->FindInSubtree("Item 2: Corin keeps the watch")) {
                    const auto entryAt = CentreInPoints(*entry, window);
                    report.Line(fmt::format("opened {:.0f} {:.0f}", entryAt.x, entryAt.y));
                }
            }
            std::this_thread::sleep_until(began + FRAME);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "corvel-widget-window: %s\n", error.what());
        return 1;
    }
    return 0;
}
