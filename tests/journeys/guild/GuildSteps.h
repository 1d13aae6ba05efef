// The steps that the journeys through a guild share.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "journeys/RoadSteps.h"
#include "screens/world/town/Town.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"

namespace corvel::testing::guilds {

/// Founds a guild of that name from the guild list, which takes the player to the guild scene.
inline void FoundAGuild(GameDriver& driver, std::string_view name) {
    driver.SetScreen({1280, 720});
    ASSERT_NE(road::WaitForScreen<Town>(driver, "Town"), nullptr);
    driver.Click("Strip/Guild");
    ASSERT_NE(driver.WaitFor("GuildList/Frame/Buttons/Create", GameDriver::LONG_WAIT), nullptr);
    road::WaitUntilSettled(driver, "the guild list");
    driver.Click("GuildList/Frame/Buttons/Create");
    ASSERT_NE(driver.WaitFor("GuildCreationWindow/Frame/Name", GameDriver::LONG_WAIT), nullptr);
    road::WaitUntilSettled(driver, "the creation window");
    driver.Click("GuildCreationWindow/Frame/Name");
    driver.Type(name);
    driver.Click("GuildCreationWindow/Frame/Buttons/Create");
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "GuildScene" && LoadingCoverGone(); },
                                 "the guild scene", GameDriver::LONG_WAIT));
    road::WaitUntilSettled(driver, "the guild scene");
}

}  // namespace corvel::testing::guilds
