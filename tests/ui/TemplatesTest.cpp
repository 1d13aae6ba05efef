/*
 * Exercises the template system from the bottom up: transient marking, then the rect driver, then
 * spawners with their placeholders and layers in scenes loaded from XML. The tests advance time by
 * explicit frames, because destruction and corrections to the hierarchy happen at set points of a
 * frame, and many checks depend on the number stepped. Ref handles watch objects across those
 * frames, since they test false once the object is gone, where a plain pointer would dangle. The
 * Spawners fixture writes its templates to the first resource root before a test opens a scene
 * that names them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UITestSupport.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "ui/templates/Placeholders.h"
#include "ui/templates/Spawners.h"
#include "ui/templates/TemplateRectDriver.h"
#include "ui/templates/Transient.h"

namespace corvel::testing {
namespace {

using engine::Node;

// ---- Transient objects ----

class CountedTransientBehaviour final : public AbstractTransientBehaviour {};

class Transients : public UITest {
protected:
    Node& Make(const std::string& name) { return app.CreateNode(name); }
};

TEST_F(Transients, AMarkedObjectLivesUntilItsCreatorGoesOrItsTestSaysSo) {
    Node& creator = Make("Creator");
    Node& kept = Make("Kept");
    Node& child = Make("Child");
    child.SetParent(&kept);
    Node& unwanted = Make("Unwanted");
    // Two ways to go: kept has no test and depends on its creator alone, while unwanted has a test
    // that condemns it at once although the creator still lives. Marking also prefixes the node's
    // name, so a later lookup by the plain name would miss it.
    TransientSceneObject::MarkAsTransient(&creator, &kept);
    TransientSceneObject::MarkAsTransient(&creator, &unwanted, [] { return true; });
    EXPECT_EQ(kept.Name(), "<Transient will not be saved>Kept");
    EXPECT_TRUE(TransientSceneObject::IsTransient(kept));

    engine::Ref<Node> keptRef(&kept), unwantedRef(&unwanted);
    Frames(2);  // The test is asked each frame, and what it condemns goes at the end of one.
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(unwantedRef);

    app.Destroy(creator);
    Frames(2);  // The creator goes at the end of this frame, the transients at the end of the next.
    EXPECT_FALSE(keptRef);
    // A transient without a creator would have nothing to end its life, so a null creator is
    // refused with an exception.
    EXPECT_THROW(TransientSceneObject::MarkAsTransient(nullptr, &Make("Orphan")), std::invalid_argument);
}

TEST_F(Transients, ACopyOfAMarkedObjectDestroysItselfWhenItWakesAndTheOriginalStays) {
    Node& creator = Make("Creator");
    Node& holder = Make("Holder");
    Node& marked = Make("Marked");
    marked.SetParent(&holder);
    TransientSceneObject::MarkAsTransient(&creator, &marked);
    // Copying the holder takes the marked child along. The copied child removes itself within one
    // frame, leaving the copy with 0 children, while the original holder keeps its 1.
    auto copy = engine::Instantiate(holder, nullptr);
    Frame();
    EXPECT_EQ(copy->ChildCount(), 0u);
    EXPECT_EQ(holder.ChildCount(), 1u);
}

TEST_F(Transients, AnInactiveMarkedObjectIsCheckedOnlyOnceItIsActiveAgain) {
    Node& creator = Make("Creator");
    Node& parked = Make("Parked");
    TransientSceneObject::MarkAsTransient(&creator, &parked);
    // Deactivated before the creator goes, so the three frames below pass without the check being
    // made. One frame after reactivation is enough for it to notice that the creator has gone.
    parked.SetActive(false);
    engine::Ref<Node> ref(&parked);
    app.Destroy(creator);
    Frames(3);  // Frames in which an inactive transient would go if it were asked.
    EXPECT_TRUE(ref);
    parked.SetActive(true);
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(Transients, ATransientComponentRemovesOnlyItself) {
    Node& creator = Make("Creator");
    Node& host = Make("Host");
    auto& transient = host.AddComponent<CountedTransientBehaviour>();
    auto& other = host.AddComponent<engine::RectTransform>();
    transient.SetCreatedBy(&creator);
    // The test condemns the component from the start. Here the component was added directly
    // instead of through MarkAsTransient, so its disposal must spare the host node and the
    // RectTransform beside it.
    transient.SetShouldDisposeIf([] { return true; });
    engine::Ref<CountedTransientBehaviour> ref(&transient);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(host.IsDestroyed());
    EXPECT_EQ(host.GetComponent<engine::RectTransform>(), &other);
}

// ---- Rect drivers ----

class Probe final : public UIEventsBehaviour {};

TEST_F(Transients, ADriverOfAnInactiveHostWaitsForActivationAndHandsTheTargetBackWhenItStops) {
    Node& canvas = Make("Canvas");
    canvas.AddComponent<engine::RectTransform>().SetSizeDelta({800, 600});
    Node& source = Make("Source");
    source.SetParent(&canvas);
    auto& sourceRect = source.AddComponent<engine::RectTransform>();
    sourceRect.SetSizeDelta({120, 40});
    sourceRect.SetAnchoredPosition({30, -20});
    Node& target = Make("Target");
    target.SetParent(&canvas);
    auto& targetRect = target.AddComponent<engine::RectTransform>();
    // Deactivated before the driver is built, so that the driver meets an inactive host and has to
    // start disabled.
    target.SetActive(false);
    auto& host = target.AddComponent<Probe>();

    // Source and target are passed as callables rather than pointers, and the host's activation
    // decides when the driver works. Until then the target keeps its own size.
    TemplateRectDriver driver([&] { return &sourceRect; }, [&] { return &targetRect; }, host);
    EXPECT_FALSE(driver.Enabled());
    EXPECT_NE(targetRect.Size(), sourceRect.Size());
    target.SetActive(true);
    // Enabling applies the source rectangle within SetActive itself: size and position already
    // match with no frame stepped. Later moves of the source are followed only after a frame, as
    // the next block shows.
    EXPECT_TRUE(driver.Enabled());
    EXPECT_EQ(targetRect.Size(), glm::vec2(120, 40));
    EXPECT_NEAR(target.WorldPosition().x, source.WorldPosition().x, 0.001f);

    sourceRect.SetAnchoredPosition({-50, 0});
    Frame();
    EXPECT_NEAR(target.WorldPosition().x, source.WorldPosition().x, 0.001f) << "follows in the frame step";

    // Cleared first, so that a dirty flag found after deactivation can only come from the driver
    // letting go of the target.
    targetRect.ClearLayoutDirty();
    target.SetActive(false);
    EXPECT_TRUE(targetRect.LayoutDirty());
    EXPECT_THROW(TemplateRectDriver(nullptr, [&] { return &targetRect; }, host), std::invalid_argument);
}

// ---- Spawners ----

class Spawners : public UITest {
protected:
    // The three ID templates give the panel something to refer to by path. Slot publishes the
    // Content ID, Glow carries the Front layer and Shade the Other layer, which SCREEN gives no
    // parent, so that its HideLayer setting comes into play.
    Spawners() {
        std::filesystem::create_directories(Root() / "Prefab/Test/IDs");
        Write("Prefab/Test/IDs/Content.xml",
              R"(<Scene><Node name="Content"><TemplatePlaceholderID/></Node></Scene>)");
        Write("Prefab/Test/IDs/Front.xml", R"(<Scene><Node name="Front"><TemplateLayerID/></Node></Scene>)");
        Write("Prefab/Test/IDs/Other.xml", R"(<Scene><Node name="Other"><TemplateLayerID/></Node></Scene>)");
        Write("Prefab/Test/Panel.xml", R"(<Scene>
  <Node name="Panel" anchor="stretch">
    <PlaceholderGroup/>
    <TemplateLayerGroup/>
    <Node name="Slot" anchor="stretch" inset="10 10 10 10">
      <TemplatePlaceholder id="Prefab/Test/IDs/Content"/>
    </Node>
    <Node name="Glow"><TemplateLayer id="Prefab/Test/IDs/Front"/></Node>
    <Node name="Shade"><TemplateLayer id="Prefab/Test/IDs/Other" unexpectedLayerHandling="HideLayer"/></Node>
  </Node>
</Scene>)");
    }

    void Write(const std::string& path, const std::string& text) { std::ofstream(Root() / path) << text; }
    std::filesystem::path Root() { return app.Resources().Roots().front(); }

    // Loading runs over several frames, so the frames are stepped until the operation is done, and
    // the error is checked before the result is used.
    engine::Scene& Open(const std::string& body) {
        WriteScene("Screen", body);
        auto load = app.LoadScene("Screen");
        FramesUntil([&] { return load->IsDone(); });
        EXPECT_EQ(load->Error(), "");
        return *load->Result();
    }
    // Returns the first match in root order and throws when there is none, so a misspelt name ends
    // the test with a message instead of a null dereference.
    Node& Find(engine::Scene& scene, std::string_view name) {
        for (const auto& root : scene.Roots())
            if (auto* found = root->FindInSubtree(name)) return *found;
        throw std::runtime_error("no node " + std::string(name));
    }
};

// Frame spawns the panel and also holds Front, the parent for the matching layer. Content stands
// outside Frame at 10 by 10 and takes its rectangle from the slot that Frame provides, so a change
// of its size proves that the lookup through #Frame worked.
constexpr const char* SCREEN = R"(
  <Node name="Canvas" size="1280 720">
    <Node name="Frame" size="400 300" position="100 50">
      <SimpleSpawnerBehaviour source="Prefab/Test/Panel"/>
      <Node name="Front" anchor="stretch"><SpawnedLayerParent id="Prefab/Test/IDs/Front"/></Node>
    </Node>
    <Node name="Content" size="10 10">
      <TemplatePlaceholderLayout id="Prefab/Test/IDs/Content" placeholderProvider="#Frame"/>
    </Node>
  </Node>)";

TEST_F(Spawners, ASpawnerKeepsOneCloneBehindItsContentAndPublishesItsSlots) {
    auto& scene = Open(SCREEN);
    Frames(2);  // The scene's components start in its first frame and lay out by its second.
    Node& frame = Find(scene, "Frame");
    auto* spawner = frame.GetComponent<SimpleSpawnerBehaviour>();
    ASSERT_NE(spawner->Instance(), nullptr);
    Node& root = *frame.Child(0);
    // The clone sits under a parent of its own, which is kept as child 0 so that it comes before
    // the spawner's other children and is drawn behind them.
    EXPECT_EQ(root.Name(), "SpawnedInstanceParent");
    EXPECT_EQ(root.Child(0), spawner->Instance());
    EXPECT_TRUE(TransientSceneObject::IsTransient(*spawner->Instance()));

    // The content fills the clone's slot, and the layer of the matching ID went to the layer parent.
    ASSERT_EQ(spawner->GetPlaceholders().size(), 1u);
    auto* slot = spawner->GetPlaceholders()[0]->Rect();
    Node& content = Find(scene, "Content");
    // Frame is 400 by 300 and the slot is inset by 10 on each side: 400 - 20 = 380 and 300 - 20 =
    // 280.
    EXPECT_EQ(content.Rect()->Size(), glm::vec2(380, 280));
    EXPECT_TRUE(UIRectExtensions::MatchesInWorldSpace(*content.Rect(), *slot));
    Node& front = Find(scene, "Front");
    // Glow has left the clone for Front. The name is searched rather than compared, which allows
    // for text added around it.
    ASSERT_EQ(front.ChildCount(), 1u);
    EXPECT_NE(front.Child(0)->Name().find("Glow"), std::string::npos);
    auto* shade = spawner->Instance()->FindInSubtree("Shade");
    ASSERT_NE(shade, nullptr);
    EXPECT_FALSE(shade->ActiveSelf()) << "a layer without a parent is hidden when it asks for that";
}

TEST_F(Spawners, TheCloneAndALayerFillTheirParentsAgainAtTheNextFrameAfterAStillStretch) {
    auto& scene = Open(SCREEN);
    Frames(3);  // Past the first frames, into a still stretch.
    Node& root = *Find(scene, "Frame").Child(0);
    Node& glow = *Find(scene, "Front").Child(0);
    // Filling takes all three: unit scale, zero offset and the parent's size. A scaled node, for
    // instance, would still pass on size and position alone.
    const auto fills = [](const Node& node) {
        return node.LocalScale() == glm::vec3(1) && node.LocalPosition() == glm::vec3(0) &&
               node.Rect()->Size() == node.Parent()->Rect()->Size();
    };
    // Each case disturbs one property of the same two live nodes. The cases therefore build on
    // each other, and the assertion before each change makes sure that the last one was fully
    // repaired.
    const struct {
        const char* change;
        Node& node;
        std::function<void()> make;
    } cases[] = {
        {"the clone moved", root, [&] { root.SetLocalPosition({30, 0, 0}); }},
        {"the clone scaled", root, [&] { root.SetLocalScale({2, 2, 1}); }},
        {"the layer moved", glow, [&] { glow.SetLocalPosition({0, -12, 0}); }},
        {"the layer resized", glow, [&] { glow.Rect()->SetSizeDelta({-40, 0}); }},
        {"the layer anchored elsewhere", glow, [&] { glow.Rect()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}); }},
    };
    for (const auto& [change, node, make] : cases) {
        Frames(2);  // A still stretch before the change.
        ASSERT_TRUE(fills(node)) << "before: " << change;
        make();
        // One frame has to be enough for the repair, even though nothing was moving before the
        // change.
        Frame();
        EXPECT_TRUE(fills(node)) << change;
    }
}

TEST_F(Spawners, ReactivatingBuildsAFreshCloneAndTheOldOneAndItsLayersGo) {
    auto& scene = Open(SCREEN);
    Frames(2);  // The scene's components start in its first frame and lay out by its second.
    Node& frame = Find(scene, "Frame");
    auto* spawner = frame.GetComponent<SimpleSpawnerBehaviour>();
    engine::Ref<Node> first(spawner->Instance());
    frame.SetActive(false);
    frame.SetActive(true);
    ASSERT_NE(spawner->Instance(), nullptr);
    // The new clone exists as soon as SetActive(true) returns, while the old one is still waiting
    // to be destroyed. Raw() compares the addresses while both are alive, so a reused address
    // cannot confuse the check.
    EXPECT_NE(spawner->Instance(), first.Raw());
    Frames(2);  // The old clone goes at the end of the frame after the new one is made.
    EXPECT_FALSE(first);
    EXPECT_EQ(Find(scene, "Front").ChildCount(), 1u) << "the old clone's layer went with it";
    EXPECT_EQ(frame.Child(0)->ChildCount(), 1u);
}

TEST_F(Spawners, ASpawnerWithoutATemplateShowsNothingUntilGivenOne) {
    // Without a source the spawner reports a failed spawn but raises nothing, and stays usable for
    // a later SetSource.
    auto& scene = Open(R"(<Node name="Frame" size="100 100"><SimpleSpawnerBehaviour/>
                          <Node name="Stray"/></Node>)");
    Frames(3);  // Past the first frames: still nothing without a template.
    Node& frame = Find(scene, "Frame");
    auto* spawner = frame.GetComponent<SimpleSpawnerBehaviour>();
    EXPECT_EQ(spawner->Instance(), nullptr);
    EXPECT_TRUE(spawner->Spawner()->FailedToSpawn());

    // Setting the source spawns within the call: the instance is checked before another frame is
    // stepped.
    spawner->SetSource(app.Resources().Template("Prefab/Test/Panel").get());
    ASSERT_NE(spawner->Instance(), nullptr);

    // Anything left inside the clone's parent is pushed back out to the spawner, and the parent goes back in
    // front of its siblings, also long after it first sorted them.
    Frames(2);  // A still stretch before the stray comes.
    Node& stray = Find(scene, "Stray");
    Node* instanceParent = frame.Find("SpawnedInstanceParent");
    ASSERT_NE(instanceParent, nullptr);
    ASSERT_EQ(frame.Child(0), instanceParent);
    // The parent is meant to hold the clone alone. After one frame the stray is back under Frame,
    // the parent has 1 child again and is still child 0.
    stray.SetParent(instanceParent, false);
    Frame();
    EXPECT_EQ(stray.Parent(), &frame);
    EXPECT_EQ(instanceParent->ChildCount(), 1u);
    EXPECT_EQ(frame.Child(0), instanceParent);
    Frames(2);  // Long after the first sort.
    stray.SetAsFirstSibling();
    Frame();
    EXPECT_EQ(frame.Child(0), instanceParent);
}

TEST_F(Spawners, ChangingALayerParentsIDRebuildsTheCloneInTheNextFrame) {
    auto& scene = Open(SCREEN);
    Frames(2);  // The scene's components start in its first frame and lay out by its second.
    Node& frame = Find(scene, "Frame");
    auto* spawner = frame.GetComponent<SimpleSpawnerBehaviour>();
    engine::Ref<Node> first(spawner->Instance());
    auto other = app.Resources().Template("Prefab/Test/IDs/Other");
    // The ID is the component on the template itself, not on a copy. With Front now asking for
    // Other, the rebuilt clone sends Shade there, and Glow no longer matches.
    Find(scene, "Front").GetComponent<SpawnedLayerParent>()->SetID(other->GetComponent<TemplateLayerID>());
    Frames(2);  // The rebuild comes in the next frame, and the old clone goes at its end.
    EXPECT_FALSE(first);
    ASSERT_EQ(Find(scene, "Front").ChildCount(), 1u);
    EXPECT_NE(Find(scene, "Front").Child(0)->Name().find("Shade"), std::string::npos);
}

// A and B share one ID and Loose has none, so the group lists 3 placeholders while a lookup by the
// shared ID gives A, the first in the hierarchy. A null ID must not match Loose: it answers null,
// as does a null provider.
TEST_F(Spawners, PlaceholderLookupsTakeTheFirstOfAnIDAndAnswerNoneForAMissingOne) {
    Write("Prefab/Test/Twice.xml", R"(<Scene><Node name="Twice"><PlaceholderGroup/>
      <Node name="A"><TemplatePlaceholder id="Prefab/Test/IDs/Content"/></Node>
      <Node name="B"><TemplatePlaceholder id="Prefab/Test/IDs/Content"/></Node>
      <Node name="Loose"><TemplatePlaceholder/></Node></Node></Scene>)");
    auto& scene = Open(R"(<Node name="Host" size="10 10" use="Prefab/Test/Twice"/>)");
    auto* group = Find(scene, "Host").GetComponent<PlaceholderGroup>();
    auto* id = app.Resources().Template("Prefab/Test/IDs/Content")->GetComponent<TemplatePlaceholderID>();
    EXPECT_EQ(group->GetPlaceholders().size(), 3u);
    EXPECT_EQ(&IPlaceholderProviderExtensions::GetPlaceholder(group, id)->Owner(), &Find(scene, "A"));
    EXPECT_EQ(IPlaceholderProviderExtensions::GetPlaceholderRect(group, nullptr), nullptr);
    EXPECT_EQ(IPlaceholderProviderExtensions::GetPlaceholderRect(nullptr, id), nullptr);
}

}  // namespace
}  // namespace corvel::testing
