#pragma once

#include <string>

namespace corvel::engine {
class Image;
}

namespace corvel {

class AllyContentData;
struct FighterTemplateData;
struct RaidContentData;

// Portraits from the archives drawn into UI images without making the caller wait. Unlike item icons the
// image stays shown while loading and keeps its picture when nothing comes; of two draws into one image
// the later request decides.

/// Ally headshots.
class AllyIconUtil {
public:
    /// Nothing for an id that the ally book lacks.
    static void TryRequestAndDrawPortrait(const std::string& allyID, engine::Image* destImage);
    static void TryRequestAndDrawPortrait(const AllyContentData& allyData, engine::Image* destImage);
};

/// Monster portraits, from fighter templates.
class BossIconUtil {
public:
    static void TryRequestAndDrawPortrait(const std::string& bossID, engine::Image* destImage);
    /// The template's asset id names archive and asset, or its avatar id when it has none.
    static void TryRequestAndDrawPortrait(const FighterTemplateData& bossData, engine::Image* destImage);
};

/// Raid boss portraits.
class RaidBossIconUtil {
public:
    static void TryRequestAndDrawPortrait(const std::string& raidBossID, engine::Image* destImage);
    static void TryRequestAndDrawPortrait(const RaidContentData& raidBossData, engine::Image* destImage);
};

}  // namespace corvel
