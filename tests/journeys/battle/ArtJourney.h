#pragma once

#include <gtest/gtest.h>

#include "assets/archives/AssetManager.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"

namespace corvel::testing {

/// The whole client, launched against its stand-in and waited for until the archives' manifest is in, so
/// that a test may ask for a battle's art by name.
class ArtJourney : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driver.WaitUntil(
            [] {
                return AssetManager::Instance() && AssetManager::Instance()->AssetBundleManifest() != nullptr;
            },
            "the archive manifest", GameDriver::LONG_WAIT));
    }

    GameDriver driver{GameLaunch()};
};

}  // namespace corvel::testing
