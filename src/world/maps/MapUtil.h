#pragma once

#include <functional>
#include <string>

namespace corvel {

/// The world map: needs only the unlocked ids.
struct WorldUtil {
    static void OpenWorld();
    /// Runs the callback at once when the unlocked ids are known, else after fetching them.
    static void LoadWorld(std::function<void()> callback);
};

struct ProvinceUtil {
    /// Throws std::invalid_argument ("Must pass a province ID") for an empty id.
    static void OpenProvince(const std::string& provinceID);
    /// Runs the callback at once when the province's state is cached, else after fetching it.
    static void LoadProvince(const std::string& provinceID, std::function<void()> callback);
    /// Opens the first province whose map holds the raid's node; nothing when none does.
    static void OpenProvinceFromRaidID(const std::string& raidID);
    static bool IsProvinceUnlocked(const std::string& provinceID);
};

struct TerritoryUtil {
    /// Fetches the territory's state on every open, then loads its scene. Throws std::invalid_argument
    /// ("Must pass a territory ID") for an empty id.
    static void OpenTerritory(const std::string& territoryID);
};

struct TownUtil {
    static constexpr const char* DEFAULT_TOWN = "burdens_rest";
    /// A town that is not in the book opens nothing.
    static void OpenTown(const std::string& townID);
};

struct HomeUtil {
    /// The town of the highest unlocked territory, or the default town.
    static void GoHome();
};

}  // namespace corvel
