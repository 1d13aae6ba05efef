/*
 * Builds the territory map and decides what a click on its nodes opens. Setup takes the cached
 * territory record but first has the province it belongs to loaded, because the unlock state is
 * kept per province; the callback then sets the record and calls Reset, which makes the nodes
 * through SetupNodes and the factory. The sprites depend only on a node's kind, and the lock is
 * checked at the moment of the click, so a territory that opens needs no rebuild here.
 */
#include "screens/world/maps/Territory.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "data/caches/ContentCaches.h"
#include "engine/scene/Fields.h"
#include "screens/world/maps/MapNodeFactory.h"
#include "screens/world/maps/MapTutorials.h"
#include "screens/world/maps/ScrollMapNode.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/flows/InstanceUtil.h"
#include "world/maps/MapUtil.h"

namespace corvel {

namespace {

/// The nodes of a territory open only once the territory itself is open in its province.
bool CachedTerritoryIsOpen() {
    const auto& province = ContentCaches::Instance().ProvinceCache.GetCachedData();
    const auto& territory = ContentCaches::Instance().TerritoryCache.GetCachedData();
    const auto& state = StateCaches::Instance().ProvinceCache.GetCachedData();
    // Anything not yet cached counts as closed, so a click cannot open a node on incomplete data.
    if (!province || !territory || !state) return false;
    // The state knows territories by their node on the province's map, so the territory's id is
    // first turned into that node's nodeID. A territory that the province does not list counts as
    // closed.
    const auto* node = province->FindNode(territory->territoryID);
    return node && state->IsTerritoryUnlocked(node->nodeID);
}

}  // namespace

void TerritoryNode::Setup(std::shared_ptr<engine::Sprite> sprite) {
    DressView(std::move(sprite), false);
}

void TerritoryNode::OnClick() {
    // A missing province record gets its own message, because CachedTerritoryIsOpen returns false
    // for missing data and for a locked territory alike.
    if (!ContentCaches::Instance().ProvinceCache.GetCachedData()) {
        MessageBoxUIAsset::ShowInScene("Error", "Problem loading territory instance", "OK", std::nullopt);
        return;
    }
    // This comes before the kind is looked at, so in a closed territory even a node of kind None
    // answers with the message.
    if (!CachedTerritoryIsOpen()) {
        MessageBoxUIAsset::ShowInScene("Error", "Can not unlock territory yet, keep questing.", "OK",
                                       std::nullopt);
        return;
    }
    switch (Data().nodeType) {
        case TerritoryNodeType::None:
            return;
        case TerritoryNodeType::SoloInstance:
            InstanceUtil::OpenSoloInstanceWithContent(Data().linkID);
            return;
        case TerritoryNodeType::GroupInstance:
            InstanceUtil::OpenGroupInstanceWithContent(Data().linkID);
            return;
        case TerritoryNodeType::Town:
            TownUtil::OpenTown(Data().linkID);
            return;
    }
    // Only a value outside the enum gets here, as each case above returns.
    MessageBoxUIAsset::ShowAsError("Error", "Unknown node type.", "OK");
}

void TerritoryNodeFactory::Describe(engine::Fields& fields) {
    fields("nodeTemplate", nodeTemplate);
    fields("defaultSprite", defaultSprite);
    fields("townSprite", townSprite);
    fields("instanceSprite", instanceSprite);
    fields("groupInstanceSprite", groupInstanceSprite);
}

// Needs no cached state, unlike the province's factory: a closed territory shows the same sprites
// as an open one.
std::shared_ptr<engine::Sprite> TerritoryNodeFactory::SpriteOf(const TerritoryNodeData& data) const {
    switch (data.nodeType) {
        case TerritoryNodeType::Town:
            return SharedSprite(townSprite);
        case TerritoryNodeType::GroupInstance:
            return SharedSprite(groupInstanceSprite);
        case TerritoryNodeType::SoloInstance:
            return SharedSprite(instanceSprite);
        default:
            return SharedSprite(defaultSprite);
    }
}

void TerritoryNodeFactory::CreateNode(const TerritoryNodeData& data, engine::Node& parent) {
    auto& node = CloneNodeTemplate(nodeTemplate, parent);
    // Setup reads the displayName from the record, so the record must be set first.
    node.SetData(data);
    node.Setup(SpriteOf(data));
}

// Starts with an empty record instead of null, so that Setup reports success while the province is
// still loading; null is left to mean that there is no territory to show.
Territory::Territory() : data(std::make_shared<TerritoryContentData>()) {}

void Territory::Describe(engine::Fields& fields) {
    ScrollMapController::Describe(fields);
    fields("nodeFactory", nodeFactory);
}

const AssetBundleDefinition::PrefixedBundleName& Territory::GetPrefixedBundleName() const {
    return AssetBundleDefinitions::territories;
}

bool Territory::Setup() {
    const auto content = ContentCaches::Instance().TerritoryCache.GetCachedData();
    if (content) {
        // The weak pointer lets the map go away during the load, and the callback then does
        // nothing. The captured content keeps the record alive and fixes which territory is shown,
        // even if the cache has moved on to another by then.
        ProvinceUtil::LoadProvince(content->provinceID, [self = weak_from_this(), content] {
            auto territory = std::dynamic_pointer_cast<Territory>(self.lock());
            if (!territory || territory->IsDestroyed()) return;
            territory->data = content;
            territory->Reset();
        });
    } else {
        data = nullptr;
    }
    ShowTriggeredTutorial(TriggeredTutorialType::Territory);
    return data != nullptr;
}

void Territory::SetupNodes() {
    // Reset can run without a record, and the map then simply gets no nodes.
    if (!data) return;
    for (const auto& node : data->nodes) nodeFactory.CreateNode(node, MapRoot());
}

void Territory::SetData(std::shared_ptr<TerritoryContentData> newData) {
    // Takes over the caller's record without copying it, and rebuilds only if there is one.
    data = std::move(newData);
    if (data) Reset();
}

std::shared_ptr<TerritoryContentData> Territory::GetData() const {
    if (!data) return nullptr;
    auto copy = std::make_shared<TerritoryContentData>(*data);
    // The copied list is emptied and filled from the nodes in the scene, whose GetData first
    // writes their present position into their record. Without the clearing, each node would
    // appear twice.
    copy->nodes.clear();
    for (auto* node : MapRoot().GetComponentsInChildren<TerritoryNode>())
        copy->nodes.push_back(node->GetData());
    return copy;
}

}  // namespace corvel
