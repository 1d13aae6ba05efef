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
#include "support/GameLaunch.h"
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

/// Whether the scene of that name is the current screen.
bool OnScreen(GameDriver& driver, std::string_view scene, std::string_view what) {
    return driver.WaitUntil([&] { return CurrentSceneName() == scene && !LoadingScreen::IsShowing(); }, what,
                            GameDriver::LONG_WAIT);
}

/// Escape, and a wait for the loading screen to have gone and what the press changed to settle.
void Escape(GameDriver& driver) {
    driver.Press(engine::Key::Escape);
    driver.WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go",
                     GameDriver::LONG_WAIT);
    driver.Frames(60);
}

// A newcomer who starts the game with --platform Local, as the README offers, meets the log-in form: New
// Account leads back by its Back button and by Escape, takes the permit that the stand-in was given, and
// the game's Escape works on this platform as on the others.
TEST_F(LocalAccountJourney, ANewcomerGoesBackFromNewAccountThenMakesOneWithThePermitAndEscapeWorksInTheGame) {
    GameDriver driver(LocalLaunch(shared, "newcomer"));
    ASSERT_TRUE(FormShown(driver));
    // There is no screen before the log-in: Escape leaves the form as it is.
    Escape(driver);
    EXPECT_NE(driver.Find("LoginButton"), nullptr);

    driver.Click("CreateAccountButton");
    ASSERT_NE(driver.WaitFor("CreateForm/Frame/Buttons/BackButton"), nullptr);
    driver.Frames(10);
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.Frame();
        EXPECT_EQ(driver.Snapshot("new-account-with-back"), std::vector<std::string>{});
    }
    driver.SetScreen({1280, 720});
    driver.Click("CreateForm/Frame/Buttons/BackButton");
    ASSERT_NE(driver.WaitFor("LoginButton"), nullptr) << "Back leads to the log-in form";
    EXPECT_EQ(driver.Find("CreateButton"), nullptr);

    // Escape gives up the field being typed in first, then goes back.
    driver.Click("CreateAccountButton");
    ASSERT_NE(driver.WaitFor("CreateButton"), nullptr);
    driver.Frames(10);
    Fill(driver, "NewUsername", "Rook");
    Escape(driver);
    EXPECT_NE(driver.Find("CreateButton"), nullptr) << "the first Escape is the field's";
    Escape(driver);
    ASSERT_NE(driver.WaitFor("LoginButton"), nullptr) << "Escape leads to the log-in form";
    EXPECT_EQ(driver.Find("CreateButton"), nullptr);

    // A name and a password alone are not an account; the permit makes one.
    driver.Click("CreateAccountButton");
    ASSERT_NE(driver.WaitFor("CreateButton"), nullptr);
    driver.Frames(10);
    Fill(driver, "NewUsername", "Rook");
    Fill(driver, "NewPassword", "cinder");
    Fill(driver, "ReenterPassword", "cinder");
    Fill(driver, "AdminPassword", "not the permit");
    driver.Click("CreateButton");
    EXPECT_EQ(MessageShown(driver), "Wrong administrator password.");
    Escape(driver);
    EXPECT_EQ(driver.Find("MessageBox/Frame/Body/Message"), nullptr) << "Escape closes the box";
    ASSERT_NE(driver.Find("CreateButton"), nullptr) << "and no more";
    driver.Click("AdminPassword");
    driver.Press(engine::Key::End);
    for (std::size_t i = 0; i < std::string_view("not the permit").size(); ++i)
        driver.Press(engine::Key::Backspace);
    driver.Type(ADMIN_PASSWORD);
    driver.Click("CreateButton");
    ASSERT_TRUE(InTheGame(driver));
    EXPECT_EQ(Server::Instance()->UserName(), "Rook");

    // In the town, Escape takes the day's reward's one way out and closes each window it opened, one a
    // press, then goes back a screen.
    ASSERT_TRUE(OnScreen(driver, "Town", "the town"));
    ASSERT_NE(driver.WaitFor("DailyLogin/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "the day's reward on arrival";
    Escape(driver);
    ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "what the day gave";
    for (int press = 0; press < 4 && driver.Find("ItemsReceived/Frame/Continue"); ++press) Escape(driver);
    EXPECT_EQ(driver.Find("ItemsReceived/Frame/Continue"), nullptr);
    driver.Click("CurrencyBar/Portrait");
    ASSERT_NE(driver.WaitFor("PlayerProfile/Frame/CloseButton"), nullptr);
    Escape(driver);
    EXPECT_TRUE(driver.WaitUntil([&] { return driver.Find("PlayerProfile/Frame") == nullptr; },
                                 "Escape to close the profile"));
    Escape(driver);
    EXPECT_TRUE(OnScreen(driver, "Territory", "Escape to go back from the town to its territory"));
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
