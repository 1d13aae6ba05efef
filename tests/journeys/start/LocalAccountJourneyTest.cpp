#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/Boot.h"
#include "app/startup/AutoStart.h"
#include "client/server/Server.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/MD5.h"
#include "support/GameDriver.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

constexpr const char* ADMIN_PASSWORD = "open sesame";

/// The local platform against a stand-in that makes accounts; every launch shares the saves in one
/// folder, and the client's own files are in the named data folder beneath it.
GameDriver::Options LocalLaunch(const std::filesystem::path& shared, std::string dataFolder) {
    GameDriver::Options options;
    options.scratch = shared;
    options.standInAdminPassword = ADMIN_PASSWORD;
    options.boot = [shared, dataFolder](engine::Application& app, GameDriver&) {
        BootOptions boot;
        boot.dataDir = shared / dataFolder;
        boot.platform = "Local";
        Boot(app, boot);
    };
    return options;
}

bool InTheGame(GameDriver& driver) {
    return driver.WaitUntil(
        [&] {
            return Server::Instance()->IsLoggedIn() && driver.App().FindObjectOfType<AutoStart>() == nullptr;
        },
        "the log-in to finish", GameDriver::LONG_WAIT);
}

/// The form, once the loading screen and any box answered before it have faded from it and a press
/// reaches its fields.
bool FormShown(GameDriver& driver) {
    if (!driver.WaitFor("LoginButton", GameDriver::LONG_WAIT)) return false;
    const auto reachable = [&] {
        const auto controls = driver.ReachableControls();
        return std::ranges::any_of(controls,
                                   [](const auto& control) { return control.path.ends_with("/Username"); });
    };
    const bool clear = driver.WaitUntil([&] { return !LoadingScreen::IsShowing() && reachable(); },
                                        "the form to take presses");
    driver.WaitUntilIdle("the form's way in");
    return clear;
}

void Fill(GameDriver& driver, std::string_view field, std::string_view text) {
    driver.Click(field);
    driver.Type(text);
}

class LocalAccountJourney : public ::testing::Test {
protected:
    ~LocalAccountJourney() override {
        std::error_code ignored;
        std::filesystem::remove_all(shared, ignored);
    }
    const std::filesystem::path shared =
        std::filesystem::temp_directory_path() / ("corvel-local-account-" + std::to_string(getpid()));
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string MessageShown(GameDriver& driver) {
    auto* node = driver.WaitFor("MessageBox/Frame/Body/Message");
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<no message box>";
}

TEST_F(LocalAccountJourney, MakesAnAccountWithTheFormAndLogsInWithItAgainWithoutTyping) {
    std::vector<std::string> secrets;
    {
        GameDriver driver(LocalLaunch(shared, "first-device"));
        ASSERT_TRUE(FormShown(driver));
        for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
            driver.SetScreen({width, height});
            driver.Frame();
            driver.Snapshot("log-in");
        }
        driver.Click("CreateAccountButton");
        ASSERT_NE(driver.WaitFor("CreateButton"), nullptr);
        // Blanks around what is typed are no part of the account.
        driver.WaitUntilIdle("the form's way in");
        Fill(driver, "NewUsername", "  Wren ");
        Fill(driver, "NewPassword", "ember");
        Fill(driver, "ReenterPassword", "embers");
        Fill(driver, "AdminPassword", ADMIN_PASSWORD);
        driver.Snapshot("new-account");
        driver.Click("CreateButton");
        EXPECT_EQ(MessageShown(driver), "Passwords don't match.");
        driver.Click("MessageBox/Frame/Body/Buttons/Okay");
        driver.WaitUntil([&] { return driver.Find("MessageBox/Frame/Body/Message") == nullptr; },
                         "the box to close");
        driver.Click("ReenterPassword");
        driver.Press(engine::Key::End);
        driver.Press(engine::Key::Backspace);
        driver.Click("CreateButton");
        // The new account is stored and start-up runs again with it, typing nothing.
        ASSERT_TRUE(InTheGame(driver));
        EXPECT_EQ(Server::Instance()->UserName(), "Wren");
        secrets = {Server::Instance()->AuthToken(), MD5::MD5Sum("Wrenember"),
                   MD5::MD5Sum(std::string("Wren") + ADMIN_PASSWORD), ADMIN_PASSWORD};
        for (const auto& secret : secrets)
            for (const auto& line : driver.LogLines())
                EXPECT_EQ(line.find(secret), std::string::npos) << "logged: " << line;
    }
    // The session token, the digests and the passwords stay out of the preferences.
    const auto preferences = ReadAll(shared / "first-device" / "preferences");
    ASSERT_FALSE(preferences.empty());
    EXPECT_NE(preferences.find("Wren"), std::string::npos) << "the account's name is kept";
    secrets.push_back("ember");
    for (const auto& secret : secrets) EXPECT_EQ(preferences.find(secret), std::string::npos) << secret;
    {
        GameDriver driver(LocalLaunch(shared, "first-device"));
        ASSERT_TRUE(InTheGame(driver)) << "the device remembers the account";
        EXPECT_EQ(driver.Find("LoginButton"), nullptr);
    }
}

/// Makes the account Wren with the password "ember" on the first device, which then remembers it.
void MakeTheAccount(const std::filesystem::path& shared) {
    GameDriver driver(LocalLaunch(shared, "first-device"));
    ASSERT_TRUE(FormShown(driver));
    driver.Click("CreateAccountButton");
    driver.WaitUntilIdle("the form's way in");
    Fill(driver, "NewUsername", "Wren");
    Fill(driver, "NewPassword", "ember");
    Fill(driver, "ReenterPassword", "ember");
    Fill(driver, "AdminPassword", ADMIN_PASSWORD);
    driver.Click("CreateButton");
    ASSERT_TRUE(InTheGame(driver));
}

TEST_F(LocalAccountJourney, RefusesAWrongPasswordAndAsksAgain) {
    MakeTheAccount(shared);
    GameDriver driver(LocalLaunch(shared, "second-device"));
    ASSERT_TRUE(FormShown(driver));
    Fill(driver, "Username", "Wren");
    Fill(driver, "Password", "ashes");
    driver.Click("LoginButton");
    EXPECT_NE(MessageShown(driver).find("There was an issue logging in!"), std::string::npos);
    driver.Snapshot("refused");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    ASSERT_TRUE(FormShown(driver)) << "start-up runs again and asks once more";
    Fill(driver, "Username", " Wren");
    Fill(driver, "Password", "ember ");
    driver.Click("LoginButton");
    ASSERT_TRUE(InTheGame(driver));
}

TEST_F(LocalAccountJourney, KeepsTheAccountThroughALogInThatTheServerFailed) {
    MakeTheAccount(shared);
    auto options = LocalLaunch(shared, "first-device");
    options.faults = {"/game/login: status 503, once"};
    GameDriver driver(std::move(options));
    driver.AllowErrors();
    EXPECT_EQ(MessageShown(driver), engine::RichText::Escape("Request couldn't be parsed!"));
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    // The start-up runs again with the account it had, typing nothing.
    ASSERT_TRUE(InTheGame(driver));
    EXPECT_EQ(Server::Instance()->UserName(), "Wren");
    EXPECT_NE(ReadAll(shared / "first-device" / "preferences").find("Wren"), std::string::npos);
}

}  // namespace
}  // namespace corvel::testing
