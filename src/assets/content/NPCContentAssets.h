#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"

namespace corvel {

class IAvatar;
class NPCContentData;
class TownAsset;

/// The pictures of an NPC of the content: its figure and the town picture behind it. An NPC with its own
/// asset takes both from that asset (its own background id wins over the asset's); one with only an
/// avatar preset is a paper doll of the preset, in front of its background id.
class NPCContentAssets {
public:
    /// The figure; none when the NPC has neither asset nor preset, or what it names cannot be had.
    static engine::Task<std::shared_ptr<IAvatar>> GetAvatarDataAsync(
        std::shared_ptr<const NPCContentData> npc);
    /// The id of the town asset behind the NPC; none when it has none.
    static engine::Task<std::optional<std::string>> GetBackgroundIDAsync(
        std::shared_ptr<const NPCContentData> npc);
    /// The town asset of the background id; none when the NPC has none or it cannot be had.
    static engine::Task<std::shared_ptr<TownAsset>> LoadBackgroundAsync(
        std::shared_ptr<const NPCContentData> npc);
    /// Loads the figure's archives into memory, behind the loading screen's bar.
    static engine::Task<> PreloadAvatar(std::shared_ptr<const NPCContentData> npc);
    /// Loads the town asset behind the NPC.
    static engine::Task<> PreloadBackground(std::shared_ptr<const NPCContentData> npc);
    /// Both preloads at once; done when both are.
    static engine::Task<> PreloadAssets(std::shared_ptr<const NPCContentData> npc);
};

}  // namespace corvel
