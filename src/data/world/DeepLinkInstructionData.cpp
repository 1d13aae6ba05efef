/*
 * Gives each deep link kind the key of its one id and maps the kinds to and from their class
 * names. Tag names the kind of an existing link, and Make builds an empty link from such a name,
 * whose id its Describe then hands to engine::Fields. The shop link takes part in both mappings,
 * though its class comes from the shop header, which must be included because casting to a class
 * and creating it need its full definition.
 */
#include "data/world/DeepLinkInstructionData.h"

#include "data/shop/ShopContent.h"

namespace corvel {

void TownDeepLinkInstructionData::Describe(engine::Fields& fields) {
    fields("townID", townID);
}

void TerritoryDeepLinkInstructionData::Describe(engine::Fields& fields) {
    fields("territoryID", territoryID);
}

void InstanceDeepLinkInstructionData::Describe(engine::Fields& fields) {
    fields("instanceID", instanceID);
}

void GoToPageDeepLinkInstructionData::Describe(engine::Fields& fields) {
    fields("pageID", pageID);
}

void NPCDeepLinkInstructionData::Describe(engine::Fields& fields) {
    fields("npcID", npcID);
}

}  // namespace corvel

namespace corvel::engine {

std::string PolymorphicTags<DeepLinkInstructionData>::Tag(const DeepLinkInstructionData& link) {
    if (dynamic_cast<const TownDeepLinkInstructionData*>(&link)) return "TownDeepLinkInstructionData";
    if (dynamic_cast<const TerritoryDeepLinkInstructionData*>(&link))
        return "TerritoryDeepLinkInstructionData";
    if (dynamic_cast<const InstanceDeepLinkInstructionData*>(&link)) return "InstanceDeepLinkInstructionData";
    if (dynamic_cast<const GoToPageDeepLinkInstructionData*>(&link)) return "GoToPageDeepLinkInstructionData";
    if (dynamic_cast<const NPCDeepLinkInstructionData*>(&link)) return "NPCDeepLinkInstructionData";
    if (dynamic_cast<const ShopDeepLinkInstructionData*>(&link)) return "ShopDeepLinkInstructionData";
    // A link that matches none of the casts gets the base name rather than an empty tag.
    return "DeepLinkInstructionData";
}

// Compares the whole tag, case included. Any name not listed gives null, and so does the base
// name, so callers must check the result before use.
std::shared_ptr<DeepLinkInstructionData> PolymorphicTags<DeepLinkInstructionData>::Make(
    std::string_view tag) {
    if (tag == "TownDeepLinkInstructionData") return std::make_shared<TownDeepLinkInstructionData>();
    if (tag == "TerritoryDeepLinkInstructionData")
        return std::make_shared<TerritoryDeepLinkInstructionData>();
    if (tag == "InstanceDeepLinkInstructionData") return std::make_shared<InstanceDeepLinkInstructionData>();
    if (tag == "GoToPageDeepLinkInstructionData") return std::make_shared<GoToPageDeepLinkInstructionData>();
    if (tag == "NPCDeepLinkInstructionData") return std::make_shared<NPCDeepLinkInstructionData>();
    if (tag == "ShopDeepLinkInstructionData") return std::make_shared<ShopDeepLinkInstructionData>();
    return nullptr;
}

}  // namespace corvel::engine
