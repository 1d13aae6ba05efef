/*
 * Collects the items and sub-pools of a loot pool for display, looking each pool up in the codex
 * by its id. One function lists a single pool's direct contents; the other gathers rewards through
 * hidden pools of any depth into a list the caller may already have begun.
 */
#include "screens/items/LootPoolUtil.h"

#include <algorithm>

#include "data/codex/Codex.h"
#include "data/items/LootPool.h"

namespace corvel {

namespace {

// Needs a pool that has a display. The copy takes the id, so the codex's own data stays unchanged.
std::shared_ptr<const LootPoolDisplayData> ListedDisplay(const LootPoolContentData& pool) {
    auto display = std::make_shared<LootPoolDisplayData>(*pool.display);
    display->setID = pool.setID;  // So that a pressed entry finds its pool again.
    return display;
}

// Compares by the equality of item quantities; an entry of another kind, such as a pool's display,
// never matches.
bool Contains(const LootPoolUtil::ItemDisplayList& rewards, const ItemQtyRef& item) {
    return std::ranges::any_of(rewards, [&item](const auto& entry) {
        const auto* quantity = dynamic_cast<const ItemQtyRef*>(entry.get());
        return quantity && *quantity == item;
    });
}

void AddRewards(LootPoolUtil::ItemDisplayList& rewards, const std::string& lootPoolID,
                std::vector<std::string>& path) {
    if (lootPoolID.empty() || std::ranges::find(path, lootPoolID) != path.end()) return;
    const auto pool = Codex::LootPoolBook().Lookup(lootPoolID);
    if (!pool || !pool->display) return;
    // A shown pool stands for its contents, so neither its items nor its sub-pools are added.
    if (pool->display->show) {
        rewards.push_back(ListedDisplay(*pool));
        return;
    }
    if (pool->itemRefs)
        for (const auto& weighted : *pool->itemRefs) {
            ItemQtyRef item(weighted.Item, weighted.quantity);
            if (!Contains(rewards, item)) rewards.push_back(std::make_shared<ItemQtyRef>(std::move(item)));
        }
    if (!pool->setRefs) return;
    // The path holds only the pools now being followed, not all those seen. If A leads to B and
    // back to A, the second A stops; if A leads to B and C, and both to D, then D is followed
    // twice, and the check above keeps its items from being listed again.
    path.push_back(lootPoolID);
    for (const auto& set : *pool->setRefs) AddRewards(rewards, set.setID, path);
    path.pop_back();
}

}  // namespace

LootPoolUtil::ItemDisplayList LootPoolUtil::GetLootPoolDisplayContents(const std::string& lootPoolID) {
    ItemDisplayList contents;
    const auto pool = Codex::LootPoolBook().Lookup(lootPoolID);
    if (!pool) return contents;
    // The pool's own display is not consulted, and items listed twice in the pool appear twice.
    if (pool->itemRefs)
        for (const auto& weighted : *pool->itemRefs)
            contents.push_back(std::make_shared<ItemQtyRef>(weighted.Item, weighted.quantity));
    if (pool->setRefs)
        for (const auto& set : *pool->setRefs) {
            const auto referenced = Codex::LootPoolBook().Lookup(set.setID);
            if (referenced && referenced->display && referenced->display->show)
                contents.push_back(ListedDisplay(*referenced));
        }
    return contents;
}

LootPoolUtil::ItemDisplayList& LootPoolUtil::AddLootPoolRewards(ItemDisplayList& rewards,
                                                                const std::string& lootPoolID) {
    std::vector<std::string> path;
    AddRewards(rewards, lootPoolID, path);
    return rewards;
}

}  // namespace corvel
