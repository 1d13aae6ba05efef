#include "PackageSupport.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/ResourceStore.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/Text.h"

namespace corvel::testing {
namespace {

using engine::Node;

// Every template and scene of the package loads, clones into a live canvas and runs a few frames
// without one error or warning, so that a new file is checked by being added.
TEST_F(PackageTest, EveryTemplateAndSceneLoadsClonesAndRuns) {
    auto& canvas = Load(R"(<Scene><Node name="Canvas"><Canvas/></Node></Scene>)");
    const auto templates = app.Resources().List("Prefab");
    ASSERT_FALSE(templates.empty());
    for (const auto& path : templates) {
        SCOPED_TRACE(path);
        auto original = app.Resources().Template(path);
        ASSERT_TRUE(original) << path;
        auto clone = engine::Instantiate(*original, &canvas);
        Frames(3);  // A few frames of its life: it wakes, starts and updates.
        app.Destroy(*clone);
        Frame();
    }
    const auto scenes = app.Resources().List("Scenes");
    ASSERT_FALSE(scenes.empty());
    for (const auto& path : scenes) {
        SCOPED_TRACE(path);
        auto roots = engine::SceneLoader(app.Resources()).LoadScene(*app.Resources().Locate(path, {".xml"}));
        for (auto& root : roots) {
            auto clone = engine::Instantiate(*root, &canvas);
            Frames(3);  // A few frames of its life: it wakes, starts and updates.
            app.Destroy(*clone);
            Frame();
        }
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(PackageTest, ThemeNamesColoursStylesAndFrames) {
    const auto gold = app.Resources().NamedColor("gold");
    ASSERT_TRUE(gold);
    EXPECT_NEAR(gold->r, 0xe2 / 255.0f, 1e-6f);
    EXPECT_TRUE(app.Service<engine::UIFonts>().FindLook("title"));
    auto window = app.Resources().Load<engine::Sprite>("Theme/Frames/window");
    ASSERT_TRUE(window);
    // Frames are drawn at two pixels per unit and keep their nine-slice borders.
    EXPECT_FLOAT_EQ(window->PixelsPerUnit(), 2 * engine::Canvas::REFERENCE_PIXELS_PER_UNIT);
    EXPECT_TRUE(window->Border().Any());
    // Mark-up in pure primaries is drawn in the theme's shades; other colours stay as written.
    const engine::Color pureGreen{0, 1, 0, 0.5f}, teal{0, 0.5f, 0.5f, 1};
    const auto health = *app.Resources().NamedColor("health");
    EXPECT_EQ(app.Resources().ShownMarkupColor(pureGreen),
              (engine::Color{health.r, health.g, health.b, 0.5f}));
    EXPECT_EQ(app.Resources().ShownMarkupColor(teal), teal);

    const struct {
        const char* text;
        const char* fault;
    } broken[] = {
        {R"({"colours": {"a": "#12"}})", "colours.a"},
        {R"({"styles": {"b": {"size": -3}}})", "styles.b.size"},
        {R"({"styles": {"b": {"font": "x"}}})", "styles.b.font"},
        {R"({"frames": {"c": "UI/Frames/none"}})", "frames.c"},
        {R"({"markupColours": {"green": "health"}})", "markupColours.green"},
        {R"({"markupColours": {"#00ff00": "nowhere"}})", "markupColours.#00ff00"},
        {R"([1])", "not an object"},
    };
    for (const auto& [text, fault] : broken) {
        try {
            Theme::ApplyText(app, text, "theme.json");
            ADD_FAILURE() << text;
        } catch (const ThemeError& error) {
            EXPECT_NE(std::string(error.what()).find(fault), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace corvel::testing
