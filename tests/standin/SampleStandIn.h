#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "GameClient.h"
#include "StandIn.h"

namespace corvel::standin::testing {

/// A stand-in of the source tree's sample world that keeps its saves and archives in the folder, on the
/// test's clock, for a client of version 0.3.5.
inline StandInOptions SampleStandInOptions(const std::filesystem::path& folder,
                                           std::function<std::int64_t()> clock) {
    StandInOptions options;
    options.dataFolder = folder;
    options.contentFolder = folder;
    options.worldFolder = SampleWorld();
    options.clientVersion = "0.3.5";
    options.clock = std::move(clock);
    return options;
}

}  // namespace corvel::standin::testing
