/*
 * Turns the texts and node templates held by the tutorial assets into records and live components,
 * and loads those assets. The readers parse their JSON on each call and cache nothing, while the
 * Instantiate methods all go through CopyOf, mostly onto the current scene's overlay. Both lazy
 * loads sit in one service of the application, so PreloadIfNeeded and later callers share the same
 * ones.
 */
#include "assets/content/TutorialAssets.h"

#include <stdexcept>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "assets/archives/AssetBundleDefinitions.h"
#include "data/items/ItemContentRecords.h"
#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "foundation/json/JsonUtilFacade.h"
#include "quests/tutorial/TutorialController.h"
#include "ui/UIManager.h"
#include "ui/tutorial/TutorialCinematic.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/tutorial/TutorialText.h"

namespace corvel {

namespace {

// Null while no UIManager exists; the copy is then instantiated with a null parent.
engine::Node* SceneOverlay() {
    return UIManager::InstanceExists() ? UIManager::Instance()->SceneOverlay() : nullptr;
}

// Copies the template under the parent and returns the copy's component of type T. Both a missing
// template and one without that component throw, with the given name in the message, so callers
// get a reference and need no null check.
template <class T>
T& CopyOf(const std::shared_ptr<engine::Node>& original, std::string_view what, engine::Node* parent) {
    if (!original) throw std::runtime_error(fmt::format("The tutorial asset has no {}", what));
    auto copy = engine::Instantiate(*original, parent);
    auto* component = copy->GetComponent<T>();
    if (!component) throw std::runtime_error(fmt::format("The tutorial asset's {} is of another kind", what));
    return *component;
}

// One id serves twice in each entry: it yields the archive's name and is itself the name of the
// asset inside it.
struct Loads {
    LazyAsyncAsset<TutorialAsset> tutorial{AssetBundleDefinitions::tutorial.GetBundleNameFromId(
                                               std::string(TutorialController::TUTORIAL_BUNDLE)),
                                           std::string(TutorialController::TUTORIAL_BUNDLE),
                                           AssetManager::NEVER};
    LazyAsyncAsset<FTUETutorialAsset> ftue{AssetBundleDefinitions::tutorial.GetBundleNameFromId(
                                               std::string(GuidedTutorialController::FTUE_TUTORIAL_BUNDLE)),
                                           std::string(GuidedTutorialController::FTUE_TUTORIAL_BUNDLE),
                                           AssetManager::NEVER};
};

Loads& LoadsOfTheApplication() {
    return engine::Application::Current().Service<Loads>();
}

}  // namespace

// Malformed JSON throws from the parse, but valid JSON that is not an object, has no such key or
// holds a non-string there gives nullopt. A value of 5 under the kind's name, for example, counts
// as no text.
std::optional<std::string> TutorialAsset::GetTriggeredTutorialText(TriggeredTutorialType kind) const {
    const auto texts = boost::json::parse(triggeredTutorial);
    const auto* object = texts.if_object();
    if (!object) return std::nullopt;
    // The key must equal the enumerator's name, so renaming a kind also means renaming its key in
    // the JSON.
    const auto* text = object->if_contains(engine::EnumName(kind));
    if (!text || !text->is_string()) return std::nullopt;
    return std::string(text->as_string());
}

TutorialText& TutorialAsset::InstantiateTutorialTextPopup(TutorialTextPopupStyle style) const {
    // Small is the one style tested for; whatever else is passed gets the large template.
    return style == TutorialTextPopupStyle::Small
               ? CopyOf<TutorialText>(tutorialTextTemplate, "Small pop-up", SceneOverlay())
               : CopyOf<TutorialText>(triggeredTutorialTemplate, "Large pop-up", SceneOverlay());
}

TutorialPointer& TutorialAsset::InstantiatePointer(engine::Node* parent) const {
    return CopyOf<TutorialPointer>(pointerTemplate, "pointer", parent ? parent : SceneOverlay());
}

// The result keeps the order of the texts. One that fails to read throws, and the allies already
// read are dropped with the vector.
std::vector<std::shared_ptr<AllyContentData>> FTUETutorialAsset::GetAllies() const {
    std::vector<std::shared_ptr<AllyContentData>> read;
    for (const auto& text : allies)
        read.push_back(
            std::make_shared<AllyContentData>(JsonUtilFacade::ReadFromJson<AllyContentData>(text)));
    return read;
}

BattleContentData FTUETutorialAsset::GetBattleContent() const {
    return JsonUtilFacade::ReadFromJson<BattleContentData>(battleContent);
}

BattleStateData FTUETutorialAsset::GetBattleState() const {
    return JsonUtilFacade::ReadFromJson<BattleStateData>(battleState);
}

TownContentData FTUETutorialAsset::GetTownContent() const {
    return JsonUtilFacade::ReadFromJson<TownContentData>(townContent);
}

TutorialCinematic& FTUETutorialAsset::InstantiateCinematic() const {
    return CopyOf<TutorialCinematic>(tutorialCinematic, "cinematic", SceneOverlay());
}

// Returns the shared lazy load itself, not a loaded asset; callers still have to await it.
LazyAsyncAsset<TutorialAsset>& TutorialAssets::TutorialAssetAsync() {
    return LoadsOfTheApplication().tutorial;
}

LazyAsyncAsset<FTUETutorialAsset>& TutorialAssets::FTUETutorialAssetAsync() {
    return LoadsOfTheApplication().ftue;
}

engine::Task<> TutorialAssets::PreloadIfNeeded() {
    auto* tutorial = TutorialController::Instance();
    // Without a controller there is no progress to ask about, so this ends without loading, just
    // as for a completed tutorial.
    if (!tutorial || tutorial->GuidedTutorial().IsComplete()) co_return;
    // Both loads start before either is awaited, so that they run side by side.
    auto& texts = TutorialAssetAsync();
    auto& ftue = FTUETutorialAssetAsync();
    auto textsLoad = texts.GetAwaiter();
    auto ftueLoad = ftue.GetAwaiter();
    // Awaiting in turn costs no extra time, as both are already running: loads of 2 and 3 seconds
    // end after about 3, not 5.
    const auto loadedTexts = co_await textsLoad;
    const auto loadedFtue = co_await ftueLoad;
    // A load may finish without an error and still yield no asset; this turns that case into a
    // failure of the preload too.
    if (!loadedTexts || !loadedFtue)
        throw std::runtime_error("The tutorial's assets are missing from their archives");
}

}  // namespace corvel
