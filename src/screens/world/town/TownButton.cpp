/*
 * Fills a town place from its record: name, picture, position and whether it shows at all.
 * TownButton::SetUp hands the record to its TownIcon and then reads Visible back to switch its own
 * node on or off, so the icon has to be set up first. For a record that links to an NPC, the icon
 * works out visibility from the quests and loads a headshot asynchronously; for other records it
 * takes a sprite from the icon folder. Reset repeats this path with the stored record, and a click
 * runs that record's link.
 */
#include "screens/world/town/TownButton.h"

#include <algorithm>

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "assets/content/NPCAsset.h"
#include "data/codex/Codex.h"
#include "data/quests/NPCRecords.h"
#include "engine/core/Application.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/ui/text/Text.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "screens/world/links/DeepLinkFactory.h"
#include "ui/audio/AudioManager.h"

namespace corvel {

std::shared_ptr<engine::Sprite> FindIconSprite(const std::string& folder, const std::string& name) {
    // The name comes from content: it may only name a sprite inside the folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
        name.find("..") != std::string::npos)
        return nullptr;
    // Folder "UI/Icons" and name "iconNPC" give "UI/Icons/iconNPC". The tests above cover the name
    // alone; the next one covers the joined path, folder included.
    const std::string path = folder + "/" + name;
    if (!engine::ResourceStore::IsSafePath(path)) return nullptr;
    return engine::Application::Current().Resources().Load<engine::Sprite>(path);
}

void TownIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void TownIcon::Awake() {
    // Each icon greys alone: it draws with a material of its own. A place greyed while it was still hidden
    // (an NPC that a quest brings out later) comes out grey.
    SetGreyscaleFactor(greyscale);
}

void TownIcon::SetGreyscaleFactor(float value) {
    // Kept even when there is no icon to colour, because Awake applies the stored value again.
    greyscale = value;
    if (icon) icon->OwnMaterial().SetGreyscaleAmount(greyscale);
}

void TownIcon::SetUp(const TownButtonInfoData& buttonInfoData, const std::string& iconFolder) {
    if (const auto* npcLink =
            dynamic_cast<const NPCDeepLinkInstructionData*>(buttonInfoData.deepLink.get())) {
        SetUpNPC(npcLink->npcID, iconFolder);
        return;
    }
    // visible starts false, so a place whose sprite is not found at its first setup stays hidden.
    if (auto sprite = FindIconSprite(iconFolder, buttonInfoData.icon)) {
        visible = true;
        Show(std::move(sprite));
    }
}

void TownIcon::SetUpNPC(const std::string& npcID, const std::string& iconFolder) {
    const auto npc = Codex::NPCBook().Lookup(npcID);
    const auto state = CalculateVisibility(npc.get());
    visible = state.visible;
    // Set before the early return, so a note left from an earlier setup is also cleared when the
    // NPC is hidden.
    if (questNoteOverlay) questNoteOverlay->SetActive(state.isQuestProgressor);
    if (!visible) return;
    auto fallback = FindIconSprite(iconFolder, std::string(NPC_ICON));
    if (!npc || !npc->assetID || !AssetManager::Instance()) {
        Show(std::move(fallback));
        return;
    }
    // Not awaited: visible is already settled, so the caller can read it at once while the picture
    // follows. The fallback travels along and is shown if the load ends without a headshot.
    ShowHeadshot(AssetBundleDefinitions::npcs.GetBundleNameFromId(*npc->assetID), *npc->assetID,
                 std::move(fallback));
}

engine::Task<> TownIcon::ShowHeadshot(std::string bundleName, std::string assetName,
                                      std::shared_ptr<engine::Sprite> fallback) {
    // Numbers this load. If a second one starts while load 1 is pending, headshotLoads becomes 2,
    // and load 1 returns below without replacing the newer picture.
    const std::uint64_t load = ++headshotLoads;
    auto request = AssetManager::Instance()->Load<NPCAsset>(std::move(bundleName), std::move(assetName));
    co_await request->GetAwaiter();
    if (IsDestroyed() || load != headshotLoads) co_return;
    const auto asset = request->GetAsset();
    auto headshot = asset ? asset->GetHeadshotSprite() : nullptr;
    Show(headshot ? std::move(headshot) : std::move(fallback));
}

void TownIcon::Show(std::shared_ptr<engine::Sprite> sprite) {
    if (icon) icon->SetSprite(std::move(sprite));
}

// Looks at all the NPC's quests without stopping early, since one quest may show the NPC while
// another waits for it. With no NPC record or no quest controller both flags stay false, which
// hides the place.
TownIcon::NPCVisibility TownIcon::CalculateVisibility(const NPCContentData* npcContentData) {
    NPCVisibility result;
    if (!npcContentData) return result;
    const auto controller = QuestController::Current();
    if (!controller) return result;
    for (const auto& [questID, dialogue] : npcContentData->quests) {
        const auto quest = controller->questStorage().ByID(questID);
        if (!quest) continue;
        const auto shown = quest->VisibleNPCs();
        if (quest->IsOpen() && std::ranges::find(shown, std::optional(npcContentData->id)) != shown.end())
            result.visible = true;
        if (quest->ActiveNPC() == npcContentData->id) result.isQuestProgressor = true;
    }
    return result;
}

TownButton::TownButton() {
    OnClick.Add([](TownButton&) {});
}

void TownButton::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("icons", icons);
}

void TownButton::SetUp(const TownButtonInfoData& record) {
    buttonInfoData = record;
    if (displayName) displayName->SetText(record.displayName);
    bool shown = false;
    if (townIcon) {
        townIcon->SetUp(record, icons);
        shown = townIcon->Visible();
    }
    Owner().SetActive(shown);
    // The place lies where the record says in the town's own space, which moves and scales with the screen:
    // set up again after the screen changed (a quest's news shows or hides places), it must not land where
    // the town stood at first.
    Owner().SetLocalPosition({record.x, record.y, -0.5f});
}

// Does nothing before the first SetUp. The copy keeps the argument apart from the member that
// SetUp overwrites.
void TownButton::Reset() {
    if (buttonInfoData) SetUp(TownButtonInfoData(*buttonInfoData));
}

void TownButton::Enable(bool enable) {
    if (auto* collider = Owner().GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(enable);
    if (townIcon) townIcon->SetGreyscaleFactor(enable ? 0.0f : 1.0f);
}

// Ignores a click whose press did not begin on a town button, leaving the event unused. Otherwise
// the link runs first, then the sound, and OnClick listeners come last.
void TownButton::OnPointerClick(engine::PointerEventData& event) {
    const auto* pressed = event.pressedNode.Get();
    if (!pressed || !pressed->GetComponentInParent<TownButton>()) return;
    event.used = true;
    if (buttonInfoData) DeepLinkFactory::ExecuteDeepLinkHandler(buttonInfoData->deepLink.get(), nullptr);
    AudioUtil::PlayButtonClick();
    OnClick.Raise(*this);
}

}  // namespace corvel
