#pragma once

#include "data/DataTypes.h"
#include "engine/core/Application.h"

namespace corvel {

/// The application of one data benchmark, on a virtual clock, with the data model registered. Only one
/// application may exist at a time, so each benchmark makes its own and lets it go when it ends, before
/// the next benchmark makes another.
struct DataBenchApplication {
    DataBenchApplication() { RegisterDataTypes(app); }

    engine::Application app{engine::Application::Options{{}, 1, true}};
};

}  // namespace corvel
