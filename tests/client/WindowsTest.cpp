/*
 * Checks how Windows connects a typed key to the function that opens a window. A test registers a
 * callback under a key, opens it through Open or OpenIfOffered, and looks at what the callback,
 * the "not available" view and the log received.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "client/Windows.h"

namespace corvel::testing {
namespace {

// Both keys carry the same name but different argument types, which lets the last test open a
// registered name with the wrong arguments.
constexpr WindowKey<std::string, int> CAMP{"camp window"};
constexpr WindowKey<int> CAMP_BY_NUMBER{"camp window"};

using WindowRegistry = ClientTest;

TEST_F(WindowRegistry, AKeyOpensTheWindowRegisteredUnderItWithTheCallersArguments) {
    std::vector<std::string> opened;
    EXPECT_FALSE(Windows::IsOffered(CAMP));
    // The callback writes to a local by reference, so it must not run after this test has ended.
    Windows::Register(CAMP, [&](std::string place, int nights) {
        opened.push_back(place + " for " + std::to_string(nights));
    });
    Windows::Open(CAMP, "the ford", 2);
    Windows::OpenIfOffered(CAMP, "the hill", 1);
    EXPECT_TRUE(Windows::IsOffered(CAMP));
    EXPECT_EQ(opened, (std::vector<std::string>{"the ford for 2", "the hill for 1"}));

    Windows::Unregister(CAMP);
    Windows::Open(CAMP, "the ford", 2);
    EXPECT_EQ(opened.size(), 2u) << "an unregistered key opens nothing";
}

TEST_F(WindowRegistry, AWindowNotBuiltYetShowsItsBoxEachTimeAndIsLoggedOnce) {
    std::vector<std::string> boxes;
    Windows::SetNotOfferedView(app, [&](const std::string& text) { boxes.push_back(text); });
    // Open and ShowNotOffered each show a box, which makes two, while OpenIfOffered stays silent.
    // The log still gets a single line for the key.
    Windows::Open(CAMP, "the ford", 2);
    Windows::ShowNotOffered(CAMP);
    Windows::OpenIfOffered(CAMP, "the ford", 2);
    EXPECT_EQ(boxes, (std::vector<std::string>(2, "The camp window is not available yet.")))
        << "a window the game opens by itself shows no box";
    EXPECT_EQ(std::ranges::count(logged, "The camp window is not available yet."), 1);
}

TEST_F(WindowRegistry, AKeyOfTheSameNameWithOtherArgumentsIsRefusedAsAMistake) {
    int opened = 0;
    Windows::Register(CAMP, [&](std::string, int) { ++opened; });
    Windows::Open(CAMP_BY_NUMBER, 3);
    EXPECT_EQ(opened, 0);
    // A registration under the same name is not enough: the key counts as offered only if its
    // argument types match too.
    EXPECT_FALSE(Windows::IsOffered(CAMP_BY_NUMBER));
    EXPECT_TRUE(std::ranges::any_of(logged, [](const std::string& line) {
        return line == "The camp window is registered with other arguments than it is opened with";
    }));
}

}  // namespace
}  // namespace corvel::testing
