/*
 * Loads scenes from XML text and checks how widget members find their nodes, how they fare in a
 * clone, and how a scene fills the slots of a template. The fixture gives an Application a
 * temporary folder as its root, registers the component types the scenes name, and hands its
 * resources to a SceneLoader. Templates must be written to that folder before a scene that uses
 * them is loaded. Bad scenes are expected to throw an error that carries the line of the offending
 * element.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Slot.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
namespace {

class Sign : public Component {
public:
    std::string words;
    // Ties the XML attribute to the member, and is why words="mine" in a scene ends up in the
    // field. The field is optional, so a bare Sign element loads too. The base describes its own
    // fields first.
    void Describe(Fields& fields) override {
        Component::Describe(fields);
        fields.Optional("words", words);
    }
};

/// A window with a widget of each kind: by name, by path, its own node, and one it may lack.
class Board : public Component {
public:
    // The path is looked up from the node of the component passed as this. A widget of a component
    // type yields that component on the node found, while one of type Node yields the node itself.
    Widget<Sign> title{this, "Title"};
    Widget<Node> shelf{this, "Shelf/Top"};
    Widget<Board> self{this, "."};
    Widget<Sign> note{this, "Note", OPTIONAL};
};

class Widgets : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files. The folder is made before the Application that takes it as a root.
    Widgets()
        : folder(std::filesystem::temp_directory_path() / ("corvel-widgets-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder / "Prefab");
        app = std::make_unique<Application>(Application::Options{{folder}, 3, true});
        app->Types().Register<Sign>();
        app->Types().Register<Board>();
        app->Types().Register<Slot>();
    }
    ~Widgets() override {
        // Members are destroyed after this body has run, so the application is released by hand
        // before its folder is deleted.
        app.reset();
        std::filesystem::remove_all(folder);
    }
    // Returns the first root and drops the others, so the text must hold at least one. A load
    // error passes through to the caller.
    std::shared_ptr<Node> Load(std::string_view text) {
        return SceneLoader(app->Resources()).LoadSceneText(text, "Board.xml").front();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a following Load reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder / path) << text; }

    std::filesystem::path folder;
    std::unique_ptr<Application> app;
};

TEST_F(Widgets, BindToTheNodesBelowTheComponentByNameAndSurviveAClone) {
    // The first root is a decoy: it has the name the widget looks for and comes earlier in the
    // file, but lies outside Board's node.
    auto roots = SceneLoader(app->Resources())
                     .LoadSceneText(R"(<Scene><Node name="Title"><Sign words="elsewhere"/></Node>
      <Node name="Board"><Board/>
        <Node name="Shelf"><Node name="Top"/></Node>
        <Node name="Title"><Sign words="mine"/></Node>
      </Node></Scene>)",
                                    "Board.xml");
    auto& board = *roots[1]->GetComponent<Board>();
    ASSERT_NE(board.title.Get(), nullptr);
    EXPECT_EQ(board.title->words, "mine")
        << "a widget is below its component, not the file's first of the name";
    EXPECT_EQ(board.shelf.Get(), roots[1]->Find("Shelf/Top"));
    EXPECT_EQ(board.self.Get(), &board);
    EXPECT_EQ(board.note.Get(), nullptr);

    // A clone that merely copied the pointers would still refer to the first tree; the widgets
    // have to be bound again below the copy.
    auto copy = Cloner::Clone(*roots[1]);
    auto& copied = *copy->GetComponent<Board>();
    EXPECT_EQ(copied.title.Get(), copy->Find("Title")->GetComponent<Sign>()) << "the copy's own title";
    EXPECT_EQ(copied.self.Get(), &copied);
}

TEST_F(Widgets, AMissingOrUnfitNodeOrAnAttributeNamingAWidgetFailsTheLoadAtItsLine) {
    // Board stands on the third line in each text. The first lacks the Title node, the second has
    // it without a Sign, and the third tries to set the widget through an attribute, which fails
    // although a fitting node exists.
    const struct {
        const char* text;
        int line;
        const char* words;
    } cases[] = {
        {"<Scene>\n<Node>\n<Board/>\n<Node name='Shelf'><Node name='Top'/></Node>\n</Node>\n</Scene>", 3,
         "no node \"Title\" below it"},
        {"<Scene>\n<Node>\n<Board/>\n<Node name='Title'/><Node name='Shelf'><Node "
         "name='Top'/></Node>\n</Node>\n"
         "</Scene>",
         3, "\"Title\" below Board has nothing that fits"},
        {"<Scene>\n<Node>\n<Board title='#Title'/>\n<Node name='Title'><Sign/></Node>\n</Node>\n</Scene>", 3,
         "no field \"title\""},
    };
    for (const auto& [text, line, words] : cases) {
        try {
            Load(text);
            // Reached only when Load did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded " << text;
        } catch (const SceneLoadError& error) {
            EXPECT_EQ(error.Line(), line) << error.what();
            EXPECT_NE(std::string(error.what()).find(words), std::string::npos) << error.what();
        }
    }
}

TEST_F(Widgets, AFileFillsTheSlotsOfATemplateItUsesAndNoOtherNodeOfIt) {
    // Body carries a Slot and is open to the scene; Corner has none. Fixed shows that filling a
    // slot keeps the children it already had.
    Write("Prefab/Frame.xml", R"(<Template><Node name="Frame">
        <Node name="Body"><Slot/><Sign words="template"/><Node name="Fixed"/></Node>
        <Node name="Corner"><Node name="Plain"/></Node></Node></Template>)");
    // Body matches the slot by name and merges into it. Plain also matches a name in the template,
    // but that node has no Slot, so a new child is made and Corner/Plain stays.
    auto root = Load(R"(<Scene><Node name="Notices" use="Prefab/Frame"><Board/>
        <Node name="Body"><Sign words="filled"/>
          <Node name="Title"><Sign/></Node><Node name="Shelf"><Node name="Top"/></Node></Node>
        <Node name="Plain"/>
      </Node></Scene>)");
    Node* body = root->Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetComponents<Sign>().size(), 1u) << "the slot's component is set, not added again";
    EXPECT_EQ(body->GetComponent<Sign>()->words, "filled");
    EXPECT_NE(body->Find("Fixed"), nullptr);
    EXPECT_NE(body->Find("Title"), nullptr) << "the slot takes the element's children";
    // Title comes from the scene and sits two levels below Board, so binding has to take place
    // after the slot is filled and has to look deeper than direct children.
    EXPECT_EQ(root->GetComponent<Board>()->title.Get(), body->Find("Title")->GetComponent<Sign>());
    EXPECT_NE(root->Find("Plain"), nullptr) << "a node that is no slot is a new child";
    EXPECT_NE(root->Find("Corner/Plain"), nullptr);

    try {
        Load(R"(<Scene><Node use="Prefab/Frame">
<Node name="Body" use="Prefab/Frame"/></Node></Scene>)");
        ADD_FAILURE() << "a slot was replaced";
    } catch (const SceneLoadError& error) {
        EXPECT_EQ(error.Line(), 2) << error.what();
    }
}

TEST(TypeNames, AComponentRegistersUnderItsClassNameWithoutNamespaces) {
    Application app(Application::Options{{}, 1, true});
    app.Types().Register<Sign>();
    EXPECT_TRUE(app.Types().Contains("Sign"));
    // Board is not registered in this test: the name comes from the type alone, with
    // corvel::engine and the unnamed namespace removed.
    EXPECT_EQ(TypeRegistry::ClassName(typeid(Board)), "Board");
}

}  // namespace
}  // namespace corvel::engine
