// The steps that the journeys through the guided tutorial share: what they read of it, and its pictures.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "client/tracking/TrackingController.h"
#include "support/GameDriver.h"

namespace corvel::testing::tutorial {

/// The guided tutorial's moments that analytics has heard of so far, in order.
inline std::vector<std::string> SubSteps() {
    std::vector<std::string> names;
    for (const auto& [event, properties] : AnalyticsClients::Current().events) {
        if (event != "tutorial_step") continue;
        std::optional<std::string> type, name;
        for (const auto& [key, value] : properties) {
            if (const auto* text = std::get_if<std::string>(&value)) {
                if (key == "tutorial_type") type = *text;
                if (key == "step_name") name = *text;
            }
        }
        if (type == "substep" && name) names.push_back(*name);
    }
    return names;
}

/// The present screen at 4:3, 16:9 and a tall 20:9, each pictured a moment after the change of shape; back
/// at 16:9 afterwards.
inline void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.PassTime(0.3);
        EXPECT_EQ(driver.Snapshot(name), std::vector<std::string>{}) << name;
    }
    driver.SetScreen({1280, 720});
}

}  // namespace corvel::testing::tutorial
