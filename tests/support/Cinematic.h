#pragma once

#include <gtest/gtest.h>

#include "support/GameDriver.h"

namespace corvel::testing {

/// Taps past the tutorial's last picture, which a new player at the character step meets before the town:
/// it stays until a tap, then fades out.
inline void TapPastTheCinematic(GameDriver& driver) {
    ASSERT_NE(driver.WaitFor("TutorialCinematic/Panel3/Plate/Line", GameDriver::LONG_WAIT), nullptr)
        << "the cinematic's last picture";
    ASSERT_TRUE(driver.WaitUntilStill("the picture to fade in"));
    driver.ClickAt(driver.ScreenPointOf(*driver.Find("TutorialCinematic/Panel3/Plate/Line")));
    ASSERT_TRUE(driver.WaitForGone("TutorialCinematic", GameDriver::LONG_WAIT)) << "the picture fades out";
}

}  // namespace corvel::testing
