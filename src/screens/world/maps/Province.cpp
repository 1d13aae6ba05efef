/*
 * Builds the province map out of two caches: the content cache gives the record with its nodes,
 * the state cache tells which territories are unlocked. Setup asks for the province to be loaded,
 * and the callback puts the record in place and calls Reset, which comes back here through
 * SetupNodes to have the factory make and dress the nodes. The state is read again at each click,
 * so a node's sprite and its answer to a click are decided separately.
 */
#include "screens/world/maps/Province.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "data/caches/ContentCaches.h"
#include "data/codex/Codex.h"
#include "engine/scene/Fields.h"
#include "screens/world/maps/MapNodeFactory.h"
#include "screens/world/maps/MapTutorials.h"
#include "screens/world/maps/ScrollMapNode.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/flows/RaidUtil.h"
#include "world/maps/MapUtil.h"

namespace corvel {

void ProvinceNode::Setup(std::shared_ptr<engine::Sprite> sprite) {
    DressView(std::move(sprite), false);
}

void ProvinceNode::OnClick() {
    switch (Data().nodeType) {
        case ProvinceNodeType::None:
            return;
        case ProvinceNodeType::Raid:
            RaidUtil::EnterRaid(Data().linkID);
            return;
        // The unlock is looked up by the node's own nodeID, while linkID names the territory to
        // open; the two must not be swapped.
        case ProvinceNodeType::Territory: {
            const auto& state = StateCaches::Instance().ProvinceCache.GetCachedData();
            if (!state) {
                MessageBoxUIAsset::ShowInScene("Error", "Problem loading province instance", "OK",
                                               std::nullopt);
            } else if (state->IsTerritoryUnlocked(Data().nodeID)) {
                TerritoryUtil::OpenTerritory(Data().linkID);
            } else {
                MessageBoxUIAsset::ShowInScene("Error", "Can not unlock territory yet, keep questing.", "OK",
                                               std::nullopt);
            }
            return;
        }
    }
    // Reached only by a value outside the enum, since each case above returns; None is a known
    // kind and stays silent.
    MessageBoxUIAsset::ShowAsError("Error", "Unknown node type.", "OK");
}

void ProvinceNodeFactory::Describe(engine::Fields& fields) {
    fields("nodeTemplate", nodeTemplate);
    fields("defaultSprite", defaultSprite);
    fields("territorySprite", territorySprite);
    fields("lockedTerritorySprite", lockedTerritorySprite);
    fields("raidSprite", raidSprite);
}

std::shared_ptr<engine::Sprite> ProvinceNodeFactory::SpriteOf(const ProvinceNodeData& data) const {
    const auto& state = StateCaches::Instance().ProvinceCache.GetCachedData();
    // Until a state is cached nobody can tell open from locked, so nodes of every kind, raids too,
    // get the default sprite.
    if (!state) return SharedSprite(defaultSprite);
    switch (data.nodeType) {
        case ProvinceNodeType::Territory:
            return SharedSprite(state->IsTerritoryUnlocked(data.nodeID) ? territorySprite
                                                                        : lockedTerritorySprite);
        case ProvinceNodeType::Raid:
            return SharedSprite(raidSprite);
        default:
            return SharedSprite(defaultSprite);
    }
}

void ProvinceNodeFactory::CreateNode(const ProvinceNodeData& data, engine::Node& parent) {
    auto& node = CloneNodeTemplate(nodeTemplate, parent);
    // The record goes in before the dressing, because Setup takes the displayName from it.
    node.SetData(data);
    node.Setup(SpriteOf(data));
}

// The empty record stands for "still loading": Setup then returns true and Awake reports no error,
// though there are no nodes to show yet.
Province::Province() : data(std::make_shared<ProvinceContentData>()) {}

void Province::Describe(engine::Fields& fields) {
    ScrollMapController::Describe(fields);
    fields("nodeFactory", nodeFactory);
}

const AssetBundleDefinition::PrefixedBundleName& Province::GetPrefixedBundleName() const {
    return AssetBundleDefinitions::provinces;
}

bool Province::Setup() {
    // A stored state may change which sprites apply, so it rebuilds the map. If that happens
    // before the callback below has run, Reset works on the empty record and makes no nodes.
    StateCaches::Instance().ProvinceCache.OnStoreData.Add(this, &Province::Reset);
    const auto content = ContentCaches::Instance().ProvinceCache.GetCachedData();
    if (content) {
        // The callback holds the map weakly, so a pending load does not keep it alive, and it
        // gives up if the map is gone or destroyed by then. It holds the content itself, so the
        // record shown is the one cached when Setup ran.
        ProvinceUtil::LoadProvince(content->provinceID, [self = weak_from_this(), content] {
            auto province = std::dynamic_pointer_cast<Province>(self.lock());
            if (!province || province->IsDestroyed()) return;
            province->data = content;
            province->Reset();
        });
    } else {
        data = nullptr;
    }
    ShowTriggeredTutorial(TriggeredTutorialType::Province);
    return data != nullptr;
}

void Province::SetupNodes() {
    if (!data) return;
    for (const auto& node : data->nodes) {
        // Whether a raid is on is asked only while building, so one that starts or ends later
        // appears or goes at the next Reset.
        if (node.nodeType == ProvinceNodeType::Raid && !RaidCalendarPage::GetActiveRaidByRaidID(node.linkID))
            continue;
        nodeFactory.CreateNode(node, MapRoot());
    }
}

void Province::SetData(std::shared_ptr<ProvinceContentData> newData) {
    data = std::move(newData);
    // A null record is stored but triggers no rebuild.
    if (data) Reset();
}

std::shared_ptr<ProvinceContentData> Province::GetData() const {
    if (!data) return nullptr;
    auto copy = std::make_shared<ProvinceContentData>(*data);
    // The nodes are collected anew from the scene, so that the copy carries their present
    // positions; the map's own record stays as it was.
    copy->nodes.clear();
    for (auto* node : MapRoot().GetComponentsInChildren<ProvinceNode>())
        copy->nodes.push_back(node->GetData());
    return copy;
}

}  // namespace corvel
