/*
 * Opens the packed tutorial archive as built and checks that what it holds can be used. Before
 * each test the fixture opens the file, offers its resources and loads the tutorial asset. The
 * tests then read texts from that asset, or copy its templates into a live scene and run frames.
 */
#include "BuildPaths.h"
#include "PackageSupport.h"

#include "assets/archives/ArchiveResources.h"
#include "assets/archives/AssetBundle.h"
#include "assets/content/TutorialAssets.h"
#include "engine/archive/Archive.h"
#include "engine/scene/Cloner.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "quests/tutorial/TutorialController.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/tutorial/TutorialText.h"

namespace corvel::testing {
namespace {

namespace fs = std::filesystem;

/// The packed archive of the screen tutorials, as the game opens it.
class ScreenTutorialArchive : public PackageTest {
protected:
    void SetUp() override {
        const fs::path file = fs::path(build::BUILT_PACKAGE) / "AssetBundles" / "tutorial_tutorial";
        // The skip returns from SetUp and keeps the test body from running, so a build without
        // packed art never touches the null asset.
        if (!fs::exists(file)) GTEST_SKIP() << "the art has not been packed";
        bundle = std::make_unique<AssetBundle>(engine::Archive::Open(file));
        OfferArchiveResources(*bundle);
        asset =
            std::dynamic_pointer_cast<TutorialAsset>(bundle->LoadAsset(TutorialController::TUTORIAL_BUNDLE));
        // The cast also gives null when the entry is of another type. A fatal failure here stops
        // the test body, which uses the asset unchecked.
        ASSERT_NE(asset, nullptr);
    }
    // Members are destroyed in reverse order, so the asset is let go before the bundle it came
    // from.
    std::unique_ptr<AssetBundle> bundle;
    std::shared_ptr<TutorialAsset> asset;
};

TEST_F(ScreenTutorialArchive, HoldsAShortTextForEveryScreenAndBattleKindAndNoneForNone) {
    // Kinds are walked by number, so this range must follow the enum; None is checked apart, after
    // the loop.
    for (int number = 1; number <= 12; ++number) {
        const auto kind = static_cast<TriggeredTutorialType>(number);
        const auto text = asset->GetTriggeredTutorialText(kind);
        ASSERT_TRUE(text.has_value()) << engine::EnumName(kind);
        EXPECT_FALSE(text->empty());
        EXPECT_LE(text->size(), 160u) << engine::EnumName(kind);
    }
    EXPECT_FALSE(asset->GetTriggeredTutorialText(TriggeredTutorialType::None).has_value());
}

TEST_F(ScreenTutorialArchive, ItsHandAndBothPopUpsAreWholeTemplatesThatTheGameCanCopy) {
    auto& overlay = Load(R"(<Scene><Node name="Overlay"><Canvas/></Node></Scene>)");
    ASSERT_NE(asset->pointerTemplate, nullptr);
    auto& hand = *engine::Instantiate(*asset->pointerTemplate, &overlay);
    auto* pointer = hand.GetComponent<TutorialPointer>();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(hand.GetComponent<engine::Canvas>()->Mode(), engine::CanvasMode::WorldSpace)
        << "a hand on a map stays as the template has it";
    EXPECT_NE(pointer->Gauntlet().GetComponent<engine::Image>()->GetSprite(), nullptr) << "the hand is drawn";

    for (const auto& popupTemplate : {asset->tutorialTextTemplate, asset->triggeredTutorialTemplate}) {
        ASSERT_NE(popupTemplate, nullptr);
        auto& copy = *engine::Instantiate(*popupTemplate, &overlay);
        auto* popup = copy.GetComponent<TutorialText>();
        ASSERT_NE(popup, nullptr) << copy.Name();
        popup->Set("A line of tutorial.", true);
        EXPECT_EQ(popup->Label().GetText(), "A line of tutorial.");
    }
    // Lets frames run first, so that problems which come up only during layout are recorded before
    // the next check.
    EXPECT_TRUE(WaitUntilStill("the pop-ups laid out"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace corvel::testing
