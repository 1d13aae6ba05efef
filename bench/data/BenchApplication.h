#pragma once

#include "data/DataTypes.h"
#include "engine/core/Application.h"

namespace corvel {

/// The one application of the data benchmarks, on a virtual clock, with the data model registered.
inline engine::Application& DataBenchApplication() {
    static engine::Application app(engine::Application::Options{{}, 1, true});
    [[maybe_unused]] static const bool registered = (RegisterDataTypes(app), true);
    return app;
}

}  // namespace corvel
