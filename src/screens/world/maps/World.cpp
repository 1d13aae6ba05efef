/*
 * Fills the world map with nodes from the codex's world page and acts on clicks on them. Setup
 * takes the page first and then asks for the unlocked places; once that load is done, it puts the
 * page into `data` and calls Reset. The same `data` gives Awake its start position, SetupNodes its
 * nodes and the base class its map through GetScrollMapData. WorldNodeFactory dresses the nodes by
 * the unlock state at the moment they are built.
 */
#include "screens/world/maps/World.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "engine/scene/Fields.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/world/maps/MapNodeFactory.h"
#include "screens/world/maps/MapTutorials.h"
#include "screens/world/maps/ScrollMapNode.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/flows/RaidUtil.h"
#include "world/maps/MapUtil.h"

namespace corvel {

void WorldNode::Setup(std::shared_ptr<engine::Sprite> sprite, bool isGreyscale) {
    DressView(std::move(sprite), isGreyscale);
}

void WorldNode::OnClick() {
    switch (Data().nodeType) {
        case WorldNodeType::None:
            return;
        case WorldNodeType::Raid:
            RaidUtil::EnterRaid(Data().linkID);
            return;
        case WorldNodeType::Province:
            // Tested before the province's own state, so that an empty highest province gives the
            // loading error and not the advice to keep questing. The unlock check goes by nodeID,
            // the opening by linkID.
            if (Corvel2::Instance().highestUnlockedProvince().empty()) {
                MessageBoxUIAsset::ShowInScene("Error", "Problem loading province instance", "OK",
                                               std::nullopt);
            } else if (ProvinceUtil::IsProvinceUnlocked(Data().nodeID)) {
                ProvinceUtil::OpenProvince(Data().linkID);
            } else {
                MessageBoxUIAsset::ShowInScene("Error", "Can not unlock province yet, keep questing.", "OK",
                                               std::nullopt);
            }
            return;
    }
    MessageBoxUIAsset::ShowAsError("Error", "Unknown node type.", "OK");
}

void WorldNodeFactory::Describe(engine::Fields& fields) {
    fields("nodeTemplate", nodeTemplate);
    fields("defaultSprite", defaultSprite);
    fields("provinceSprite", provinceSprite);
    fields("raidSprite", raidSprite);
}

// The grey flag is a snapshot: a province that opens later stays grey until its node is built
// again.
WorldNodeFactory::NodeVisualData WorldNodeFactory::VisualsOf(const WorldNodeData& data) const {
    switch (data.nodeType) {
        case WorldNodeType::Raid:
            return {SharedSprite(raidSprite), false};
        case WorldNodeType::Province:
            return {SharedSprite(provinceSprite), !ProvinceUtil::IsProvinceUnlocked(data.nodeID)};
        default:
            return {SharedSprite(defaultSprite), false};
    }
}

void WorldNodeFactory::CreateNode(const WorldNodeData& data, engine::Node& parent) {
    auto& node = CloneNodeTemplate(nodeTemplate, parent);
    const auto visuals = VisualsOf(data);
    node.SetData(data);
    node.Setup(visuals.sprite, visuals.isGreyscale);
}

// Starts with an empty record and not a null one, so Setup can return true while the unlocked
// places are still being fetched.
World::World() : data(std::make_shared<WorldContentData>()) {}

void World::Describe(engine::Fields& fields) {
    ScrollMapController::Describe(fields);
    fields("nodeFactory", nodeFactory);
}

const AssetBundleDefinition::PrefixedBundleName& World::GetPrefixedBundleName() const {
    return AssetBundleDefinitions::worlds;
}

void World::Awake() {
    ScrollMapController::Awake();
    SetMapScale(MAP_SCALE);
    // The record in place now decides: when the unlocked ids are still being fetched it is the empty one.
    if (const auto* start = data ? data->FindNode(Corvel2::Instance().highestUnlockedProvince()) : nullptr)
        SetMapStartPosition({start->positionX, start->positionY});
}

bool World::Setup() {
    // Registered ahead of the content check, so unlocks are heard even when the page has no
    // content; SetupNodes then adds nothing.
    Corvel2::Instance().OnMapDataUnlock.Add(this, &World::Reset);
    const auto content = Codex::WorldPage().Content();
    if (!content) {
        // Nothing could be shown, so there is nothing to fetch the unlocked places for.
        data = nullptr;
        ShowTriggeredTutorial(TriggeredTutorialType::World);
        return false;
    }
    // The callback holds the map weakly, so a load under way does not keep it alive, and an answer
    // that finds it gone or destroyed is dropped.
    WorldUtil::LoadWorld([self = weak_from_this(), content] {
        auto world = std::dynamic_pointer_cast<World>(self.lock());
        if (!world || world->IsDestroyed()) return;
        world->data = content;
        if (world->data) world->Reset();
    });
    ShowTriggeredTutorial(TriggeredTutorialType::World);
    return data != nullptr;
}

void World::SetupNodes() {
    if (!data) return;
    for (const auto& node : data->nodes) nodeFactory.CreateNode(node, MapRoot());
}

void World::SetData(std::shared_ptr<WorldContentData> newData) {
    data = std::move(newData);
    // A null record is stored without a rebuild, so this call leaves the nodes already on the map
    // in place.
    if (data) Reset();
}

std::shared_ptr<WorldContentData> World::GetData() const {
    if (!data) return nullptr;
    auto copy = std::make_shared<WorldContentData>(*data);
    // The stored nodes are swapped for those under the map root; the other fields come from the
    // stored record, which itself stays unchanged.
    copy->nodes.clear();
    for (auto* node : MapRoot().GetComponentsInChildren<WorldNode>()) copy->nodes.push_back(node->GetData());
    return copy;
}

}  // namespace corvel
