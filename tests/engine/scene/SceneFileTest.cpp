/*
 * Loads scenes and templates from XML and checks the nodes, fields, references and actions that
 * come out, then how copies, lifetimes, transforms and rectangles behave. The component types
 * below name their fields in Describe, and the fixture registers them so that the loader can make
 * them from element names. Scene files go to a temporary folder that the application reads from;
 * LoadScene only starts a load, and the next Step() completes it. Cases that need no file hand
 * their text straight to SceneLoader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel::engine {
namespace {

// Files write the value in lower case, as in mood="angry". With Angry set to 4, its value differs
// from its place in the list.
CORVEL_ENUM(Mood, std::int32_t, Calm, Angry = 4)

struct Reward {
    std::string item;
    int quantity = 1;
    // A field passed straight to fields must be present in the file, while one passed to Optional
    // may be left out, as the gem's quantity is in the first scene below.
    void Describe(Fields& fields) {
        fields("item", item);
        fields.Optional("quantity", quantity);
    }
};

class Gate : public Component {
public:
    void Describe(Fields& fields) override {
        Component::Describe(fields);
        // The only required field: a bare Gate element fails to load with the message that it
        // needs "label".
        fields("label", label);
        fields.Optional("cost", cost);
        fields.Optional("mood", mood);
        fields.Optional("tint", tint);
        fields.Optional("target", target);
        fields.Optional("keeper", keeper);
        // A list is not an attribute but a child element named after the field, holding one Reward
        // element for each item.
        fields.Optional("rewards", rewards);
        fields.Optional("text", text);
    }
    std::string label;
    int cost = 0;
    Mood mood = Mood::Calm;
    Color tint;
    Ref<Node> target;
    Ref<Gate> keeper;
    std::vector<Reward> rewards;
    std::string text;
    // Counts the Awake calls, so 0 proves that a component has not woken yet.
    int wakes = 0;

protected:
    void Awake() override {
        ++wakes;
        // A clone has all its components before any of them wakes.
        seenPartner = Owner().Root()->GetComponentsInChildren<Gate>(Search::IncludeInactive).size();
    }

public:
    // The number of gates found in the whole tree during Awake, this one and inactive ones
    // included.
    std::size_t seenPartner = 0;
};

/// A window that offers two actions to the buttons below it.
class Keep : public Component {
public:
    void Describe(Fields& fields) override {
        Component::Describe(fields);
        // The function holds this, so running the action writes to the component that described
        // it. For a copy that must be the copy, which the clone test below checks through this
        // list.
        fields.Action("Open", [this] { opened.push_back("open"); });
        fields.Action("Bar", [this] { opened.push_back("bar"); });
    }
    // The actions run so far, in order. Describe does not mention it, and a copy starts with an
    // empty list.
    std::vector<std::string> opened;
};

class Lever : public Component {
public:
    void Describe(Fields& fields) override {
        Component::Describe(fields);
        fields.Optional("action", action);
    }
    // Holds an action's name, which the loader checks: a component on a node above must offer it,
    // or the load fails at this element's line.
    ActionName action;
};

/// A picture, sheet or record that a scene file names, as an archive offers it.
class Picture final : public Object {};

// Has one reference of each kind that differs in ownership: the picture lives outside the scenes
// and is kept alive by the components that name it, while the pole is a node and is not.
class Banner : public Component {
public:
    void Describe(Fields& fields) override {
        Component::Describe(fields);
        fields.Optional("picture", picture);
        fields.Optional("pole", pole);
    }
    Ref<Picture> picture;
    Ref<Node> pole;
};

class SceneFiles : public ::testing::Test {
protected:
    // The process id in the folder's name keeps test processes running at the same time out of
    // each other's files.
    SceneFiles()
        : folder(std::filesystem::temp_directory_path() / ("corvel-scenes-" + std::to_string(::getpid()))) {
        // The folders must exist before Write() is used, because std::ofstream creates files but
        // no directories.
        std::filesystem::create_directories(folder / "Scenes");
        std::filesystem::create_directories(folder / "Prefab");
        app = std::make_unique<Application>(Application::Options{{folder}, 3, true});
// A component element can be loaded only when its type is registered; otherwise the loader reports
// an unknown component.
app->Types().Register<Gate>();
        app->Types().Register<Keep>();
        app->Types().Register<Lever>();
        app->Types().Register<Banner>();
    }
    ~SceneFiles() override {
        // The application goes first, so it no longer exists when its folder is deleted.
        app.reset();
        std::filesystem::remove_all(folder);
    }
    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file when this returns.
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder / path) << text; }

    std::filesystem::path folder;
    std::unique_ptr<Application> app;
};

TEST_F(SceneFiles, LoadsNodesComponentsFieldsAndReferencesInALaterFrame) {
    Write("Prefab/Door.xml", R"(<Template><Node name="Door"><Gate label="door" keeper="#Knob"/>
        <Node name="Knob"><Gate label="knob"/></Node></Node></Template>)");
    // The first gate refers to Well and to Side, which are both written further down, so
    // references can be settled only once the nodes of the file exist. Side takes its content from
    // the template but keeps the name given here.
    Write("Scenes/Town.xml", R"(<Scene>
  <Node name="Gatehouse" position="1 2 3" scale="2">
    <Gate label="main" cost="-7" mood="angry" tint="#ff000080" target="#Yard/Well" keeper="#Side">
      <rewards><Reward item="gold" quantity="5"/><Reward item="gem"/></rewards>
    </Gate>
    <Node name="Side" use="Prefab/Door"/>
  </Node>
  <Node name="Yard"><Node name="Well" active="false"/></Node>
</Scene>)");
    auto load = app->LoadScene("Town");
    EXPECT_FALSE(load->IsDone()) << "a scene never arrives in the frame that asked for it";
    app->Step();
    ASSERT_TRUE(load->IsDone());
    ASSERT_EQ(load->Error(), "");
    Scene& town = *load->Result();
    ASSERT_EQ(town.Roots().size(), 2u);
    Node& gatehouse = *town.Roots()[0];
    EXPECT_EQ(gatehouse.LocalPosition(), glm::vec3(1, 2, 3));
    // A single number scales all three axes.
    EXPECT_EQ(gatehouse.LocalScale(), glm::vec3(2));
    auto* gate = gatehouse.GetComponent<Gate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->label, "main");
    EXPECT_EQ(gate->cost, -7);
    EXPECT_EQ(gate->mood, Mood::Angry);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_FLOAT_EQ(gate->tint.a, 128.0f / 255.0f);
    ASSERT_EQ(gate->rewards.size(), 2u);
    EXPECT_EQ(gate->rewards[0].quantity, 5);
    EXPECT_EQ(gate->rewards[1].item, "gem");
    // Well is inactive, and both the reference and Find() still reach it.
    EXPECT_EQ(gate->target.Get(), town.Roots()[1]->Find("Well"));
    Node* side = gatehouse.Find("Side");
    ASSERT_NE(side, nullptr);
    // The file names a node, but the field wants a Gate, so the reference ends at the Gate on that
    // node.
    EXPECT_EQ(gate->keeper.Get(), side->GetComponent<Gate>());
    // The template's inner reference points into this copy, not at the template.
    EXPECT_EQ(side->GetComponent<Gate>()->keeper.Get(), side->Find("Knob")->GetComponent<Gate>());
}

// Two nodes are called Knob, one inside the copied template and one in the file itself. The bare
// name must pick the file's own although the copy comes earlier in the tree; the path through Side
// picks the other.
TEST_F(SceneFiles, AReferenceFindsTheFilesOwnNodeBeforeANodeOfTheSameNameInsideATemplate) {
    Write("Prefab/Door.xml", R"(<Template><Node name="Door"><Node name="Knob"><Gate label="inner"/></Node>
        </Node></Template>)");
    Write("Scenes/Town.xml", R"(<Scene>
  <Node name="Gatehouse"><Gate label="main" target="#Knob" keeper="#Side/Knob"/>
    <Node name="Side" use="Prefab/Door"/>
  </Node>
  <Node name="Knob"><Gate label="own"/></Node>
</Scene>)");
    auto load = app->LoadScene("Town");
    app->Step();
    ASSERT_TRUE(load->IsDone());
    ASSERT_EQ(load->Error(), "");
    Scene& town = *load->Result();
    auto* gate = town.Roots()[0]->GetComponent<Gate>();
    EXPECT_EQ(gate->target.Get(), town.Roots()[1].get()) << "the file's own Knob, written after the copy";
    ASSERT_NE(gate->keeper.Get(), nullptr);
    EXPECT_EQ(gate->keeper.Get()->label, "inner") << "a path still reaches into the copy";
}

TEST_F(SceneFiles, ABrokenFileNamesItselfAndTheLine) {
    const struct {
        const char* text;
        int line;
        const char* words;
    } cases[] = {
        {"<Scene>\n<Node>\n<Gate label='x' colour='1'/>\n</Node>\n</Scene>", 3, "no field \"colour\""},
        {"<Scene>\n<Node>\n\n<Gaet label='x'/>\n</Node>\n</Scene>", 4, "unknown component \"Gaet\""},
        {"<Scene>\n<Node>\n<Gate/>\n</Node>\n</Scene>", 3, "needs \"label\""},
        {"<Scene>\n<Node>\n<Gate label='x' target='#Nowhere'/>\n</Node>\n</Scene>", 3, "no node \"Nowhere\""},
        {"<Scene>\n<Node>\n<Gate label='x' mood='sulky'/>\n</Node>\n</Scene>", 3, "not one of Calm, Angry"},
        {"<Scene>\n<Node>\n<Gate label='x' cost='many'/>\n</Node>\n</Scene>", 3, "not a whole number"},
        {"<Scene>\n<Node use='Prefab/Missing'/>\n</Scene>", 2, "no template"},
        {"<Scene>\n<Node>\n</Scene>", 3, ""},
        {"<Scene>\n<Node><Keep/>\n<Node>\n<Lever action='Opne'/></Node></Node>\n</Scene>", 4,
         "nothing above offers the action \"Opne\""},
        {"<Scene>\n<Node><Lever action='Open'/></Node>\n<Node><Keep/></Node>\n</Scene>", 2,
         "nothing above offers the action \"Open\""},
    };
    for (const auto& [text, line, words] : cases) {
        try {
            SceneLoader(app->Resources()).LoadSceneText(text, "Broken.xml");
            // Reached only when the load did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "loaded " << text;
        } catch (const SceneLoadError& error) {
            EXPECT_EQ(error.File(), "Broken.xml");
            EXPECT_EQ(error.Line(), line) << error.what();
            EXPECT_NE(std::string(error.what()).find(words), std::string::npos) << error.what();
        }
    }
}

TEST_F(SceneFiles, AButtonRunsTheActionOfTheNearestComponentAboveThatOffersItAlsoInAClone) {
    // These roots are not added to a scene, so the actions have to work on nodes that are not
    // live.
    auto roots = SceneLoader(app->Resources())
                     .LoadSceneText(R"(<Scene><Node name="Window"><Keep/>
        <Node name="Row"><Keep/><Node name="Pull"><Lever action="Open"/></Node></Node>
        <Node name="Close"><Lever action="Bar"/></Node></Node></Scene>)",
                                    "Window.xml");
    Node& window = *roots.front();
    Node& row = *window.Find("Row");
    // The search starts at the lever's node and goes upwards, so the Keep on Row answers before
    // the one on Window, which offers the same action.
    EXPECT_TRUE(RunAction(*row.Find("Pull"), row.Find("Pull")->GetComponent<Lever>()->action));
    EXPECT_EQ(row.GetComponent<Keep>()->opened, (std::vector<std::string>{"open"}))
        << "the row's own, not the window's";
    EXPECT_TRUE(RunAction(*window.Find("Close"), window.Find("Close")->GetComponent<Lever>()->action));
    EXPECT_EQ(window.GetComponent<Keep>()->opened, (std::vector<std::string>{"bar"}));

    auto copy = Instantiate(row, &window);
    EXPECT_TRUE(RunAction(*copy->Find("Pull"), copy->Find("Pull")->GetComponent<Lever>()->action));
    EXPECT_EQ(copy->GetComponent<Keep>()->opened, (std::vector<std::string>{"open"}))
        << "a copy runs its own row";
    // The original row still has its single entry from before, so the copy's action did not reach
    // it.
    EXPECT_EQ(row.GetComponent<Keep>()->opened.size(), 1u);
}

TEST_F(SceneFiles, AnUnknownSceneIsAnErrorOnTheOperation) {
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    // A missing scene does not throw here. The operation is handed out as usual, and it ends as
    // done with an error text that is also logged once.
    auto load = app->LoadScene("Nowhere");
    app->Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_NE(load->Error().find("no scene named"), std::string::npos);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SceneFiles, LoadingSingleReplacesEveryLoadedSceneButKeepsThePersistentOnes) {
    Write("Scenes/A.xml", "<Scene><Node name='InA'/></Scene>");
    Write("Scenes/B.xml", "<Scene><Node name='InB'/></Scene>");
    // Nobody keeps the returned operations, and the loads must finish all the same.
    app->LoadScene("A");
    app->LoadScene("A");
    app->Step();
    EXPECT_EQ(app->SceneCount(), 2) << "the same scene may be loaded twice";
    Node& kept = app->CreateNode("Service");
    // Must come before the single load below, which would otherwise take this node away with the
    // scenes it replaces.
    app->KeepAcrossLoads(kept);
    Ref<Node> keptRef(&kept);
    app->LoadScene("B", Application::LoadMode::Single);
    app->Step();
    // The node that was kept does not count as a scene, so B is the only one.
    ASSERT_EQ(app->SceneCount(), 1);
    EXPECT_EQ(app->SceneAt(0)->Name(), "B");
    EXPECT_TRUE(keptRef);
}

TEST_F(SceneFiles, ACloneRemapsInnerReferencesKeepsOuterOnesAndWakesOnlyWhenPlaced) {
    Node& outside = app->CreateNode("Outside");
    // Made free of any scene, so neither the original nor its copy wakes while it is being set up.
    auto original = Node::Create("Original");
    auto& first = original->AddComponent<Gate>();
    auto inner = Node::Create("Inner");
    inner->SetParent(original.get(), false);
    auto& second = inner->AddComponent<Gate>();
    first.keeper = Ref<Gate>(&second);
    first.target = Ref<Node>(&outside);
    // A value set by code and written in no file: the clone has to take it from the living
    // component.
    first.label = "changed at run time";

    auto copy = Cloner::Clone(*original);
    auto* copiedFirst = copy->GetComponent<Gate>();
    auto* copiedSecond = copy->Find("Inner")->GetComponent<Gate>();
    EXPECT_EQ(copiedFirst->label, "changed at run time");
    // The original's keeper points at its own inner gate. The copy's must point at the copied one,
    // while the target outside the cloned tree stays the same node.
    EXPECT_EQ(copiedFirst->keeper.Get(), copiedSecond);
    EXPECT_EQ(copiedFirst->target.Get(), &outside);
    EXPECT_EQ(copiedFirst->wakes, 0) << "a free copy does not wake";

    // Outside is live, so being placed under it is what wakes the copy.
    copy->SetParent(&outside, false);
    EXPECT_EQ(copiedFirst->wakes, 1);
    // Both copied gates are there when the first of them wakes. Outside has no gate, and the
    // original is not in this tree, so the count is exactly 2.
    EXPECT_EQ(copiedFirst->seenPartner, 2u);
}

TEST_F(SceneFiles, WhatAFileNamesOutsideTheScenesLivesAsLongAsTheComponentsThatPointAtIt) {
    auto picture = std::make_shared<Picture>();
    // A weak pointer sees when the picture is gone without holding it; moving the shared one into
    // the store below leaves the test with no hold of its own.
    const std::weak_ptr<Picture> watched = picture;
    app->Resources().AddObject("Art/banner", std::move(picture));
    Write("Prefab/Flag.xml",
          R"(<Template><Node name="Flag"><Banner picture="Art/banner"/></Node></Template>)");
    auto flag = app->Resources().Template("Prefab/Flag");
    ASSERT_NE(flag, nullptr);
    auto copy = Cloner::Clone(*flag);

    // An archive that is let go takes its objects out of the store; the template and its copy still
    // show them, and so does a copy made afterwards.
    app->Resources().AddObject("Art/banner", nullptr);
    EXPECT_NE(flag->GetComponent<Banner>()->picture.Get(), nullptr);
    // The store no longer has this name, so the copy must take the picture from the template's
    // component rather than look it up again.
    auto later = Cloner::Clone(*flag);
    app->Resources().Clear();
    // With the store cleared and the template released, the two copies are the last to hold the
    // picture.
    flag.reset();
    EXPECT_NE(copy->GetComponent<Banner>()->picture.Get(), nullptr);
    EXPECT_NE(later->GetComponent<Banner>()->picture.Get(), nullptr);
    copy.reset();
    later.reset();
    EXPECT_TRUE(watched.expired()) << "nothing else held it";

    // Nodes belong to the scenes: a copy that points at one does not keep it.
    auto pole = Node::Create("Pole");
    const std::weak_ptr<Node> watchedPole = pole;
    auto banner = Node::Create("Banner");
    banner->AddComponent<Banner>().pole = Ref<Node>(pole);
    auto bannerCopy = Cloner::Clone(*banner);
    EXPECT_EQ(bannerCopy->GetComponent<Banner>()->pole.Get(), pole.get());
    // Releases the pole's last owner. The banner and its copy both still point at it, and it must
    // go nevertheless.
    pole.reset();
    EXPECT_TRUE(watchedPole.expired());
}

TEST(Transforms, InverseSurvivesAZeroScaleAndMirrors) {
    Application app(Application::Options{{}, 1, true});
    Node& parent = app.CreateNode("Backdrop");
    parent.SetLocalScale({-2, 1, 0});
    parent.SetLocalPosition({10, 0, 5});
    auto child = Node::Create("Child");
    child->SetParent(&parent, false);
    child->SetLocalPosition({1, 3, 7});
    const glm::vec3 world = child->WorldPosition();
    // Worked out by axis: 1 * -2 + 10 = 8, 3 * 1 + 0 = 3 and 7 * 0 + 5 = 5. The child's own z of 7
    // is lost in the flat parent.
    EXPECT_EQ(world, glm::vec3(8, 3, 5));
    const glm::vec3 back = parent.InverseTransformPoint(world);
    // The way back gives (8 - 10) / -2 = 1. On z it would be 0 / 0, and the result has to be 0
    // instead.
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 3);
    EXPECT_FLOAT_EQ(back.z, 0) << "a flattened axis maps to zero, not to infinity";

    child->SetParent(nullptr, true);
    EXPECT_EQ(child->WorldPosition(), world) << "re-parenting keeps the world position";
}

TEST(Rects, AnchorsPivotAndInsetsPlaceTheRectangleAndItsCorners) {
    Application app(Application::Options{{}, 1, true});
    Node& canvas = app.CreateNode("Canvas");
    auto& root = canvas.AddComponent<RectTransform>();
    root.SetSizeDelta({1280, 720});
    auto panel = Node::Create("Panel");
    panel->SetParent(&canvas, false);
    auto& rect = panel->AddComponent<RectTransform>();
    std::string error;
    ASSERT_TRUE(rect.ReadAttribute("anchor", "stretch", error));
    ASSERT_TRUE(rect.ReadAttribute("inset", "32 72 32 96", error));
    // The insets are left, top, right and bottom: the width loses 32 + 32 = 64 and the height 72 +
    // 96 = 168, leaving 1216 x 552.
    EXPECT_EQ(rect.Size(), glm::vec2(1280 - 64, 720 - 168));
    WorldCorners corners = rect.GetWorldCorners();
    // The canvas is centred on the origin and so reaches from (-640, -360) to (640, 360). The
    // insets move the panel's corners to (-608, -264) and (608, 288).
    EXPECT_EQ(corners.bottomLeft, glm::vec3(-640 + 32, -360 + 96, 0));
    EXPECT_EQ(corners.topRight, glm::vec3(640 - 32, 360 - 72, 0));
    EXPECT_EQ(corners.GetAnchorPosition({0.5f, 0.5f}), corners.Center());

    root.SetSizeDelta({960, 720});
    EXPECT_EQ(rect.Size().x, 960 - 64) << "a stretched child follows its parent's size";

    auto button = Node::Create("Button");
    button->SetParent(panel.get(), false);
    auto& buttonRect = button->AddComponent<RectTransform>();
    buttonRect.SetSizeDelta({200, 56});
    ASSERT_TRUE(buttonRect.ReadAttribute("anchor", "bottom", error));
    ASSERT_TRUE(buttonRect.ReadAttribute("position", "0 24", error));
    // The button's lower edge lies 24 above the panel's, at -264 + 24 = -240. The position is
    // therefore measured to that edge; measured to the centre of a button 56 high, the edge would
    // be at -268.
    EXPECT_EQ(buttonRect.GetWorldCorners().bottomLeft.y, -360 + 96 + 24);
    // An unknown word is refused by returning false, with the word named in the error text.
    EXPECT_FALSE(buttonRect.ReadAttribute("anchor", "sideways", error));
    EXPECT_NE(error.find("sideways"), std::string::npos);
}

}  // namespace
}  // namespace corvel::engine
