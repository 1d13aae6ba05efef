#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ClientTypes.h"
#include "client/ClientViews.h"
#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/server/WebTransport.h"
#include "data/DataTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "foundation/binary/VarnObject.h"

namespace corvel::testing {

/// A transfer whose end the test decides.
class FakeWebRequest final : public WebRequest {
public:
    bool IsDone() const override { return done; }
    std::string_view Text() const override { return text; }
    std::string Error() const override { return error; }
    void Dispose() override { disposed = true; }

    void Answer(std::string body) {
        text = std::move(body);
        done = true;
    }
    void Fail(std::string failure) {
        error = std::move(failure);
        done = true;
    }

    std::string url;
    std::vector<std::uint8_t> body;
    WebTransport::Headers headers;
    bool done = false;
    bool disposed = false;
    std::string text;
    std::string error;
};

/// Records every transfer; each one waits until the test ends it.
class FakeTransport final : public WebTransport {
public:
    std::shared_ptr<WebRequest> Get(std::string url, std::chrono::milliseconds) override {
        auto request = std::make_shared<FakeWebRequest>();
        request->url = std::move(url);
        gets.push_back(request);
        return request;
    }
    std::shared_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                     Headers headers) override {
        auto request = std::make_shared<FakeWebRequest>();
        request->url = std::move(url);
        request->body = std::move(body);
        request->headers = std::move(headers);
        posts.push_back(request);
        return request;
    }

    /// The command of the last post, decoded from its body.
    std::string LastCommand() const;
    static std::string CommandOf(const FakeWebRequest& post);
    std::string Header(const FakeWebRequest& request, std::string_view name) const;

    std::vector<std::shared_ptr<FakeWebRequest>> gets;
    std::vector<std::shared_ptr<FakeWebRequest>> posts;
};

/// Records what the client core shows.
class RecordedViews final : public ClientViews {
public:
    void ShowMessageBoxAsError(const std::string& title, const std::string& message,
                               const std::string& button, std::function<void()> onButton) override {
        boxes.push_back(title + ": " + message);
        if (alsoShown) alsoShown->push_back("error box " + title + ": " + message);
        lastButton = std::move(onButton);
    }
    void ShowChoiceBoxInScene(const std::string& title, const std::string& message, const std::string& ok,
                              const std::string& cancel, std::function<void()> onOk,
                              std::function<void()> onCancel, Closing) override {
        choices.push_back(title + ": " + message + " [" + ok + "/" + cancel + "]");
        if (alsoShown) alsoShown->push_back("choice " + choices.back());
        lastOk = std::move(onOk);
        lastCancel = std::move(onCancel);
        if (acceptChoices && lastOk) lastOk();
    }
    void ShowMessageBoxInScene(const std::string& title, const std::string& message,
                               const std::string&) override {
        sceneBoxes.push_back(title + ": " + message);
    }
    void ShowLoadingScreen() override { ++loadingShown; }
    void HideLoadingScreen() override {
        ++loadingHidden;
        holders.clear();
    }
    void HoldLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>& request) override {
        if (std::ranges::find(holders, request.get()) == holders.end()) holders.push_back(request.get());
    }
    void ReleaseLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>& request) override {
        std::erase(holders, request.get());
    }
    void ShowLevelUpWindow(std::int32_t levelsGained) override { levelUps.push_back(levelsGained); }

    std::vector<std::string> boxes;
    std::vector<std::string> sceneBoxes;
    /// The requests that hold the loading screen.
    std::vector<const void*> holders;
    std::vector<std::int32_t> levelUps;
    std::vector<std::string> choices;
    std::function<void()> lastButton, lastOk, lastCancel;
    /// Whether each choice box is answered at once with its main button.
    bool acceptChoices = false;
    /// Where the boxes are written as well, in order with what a test records itself.
    std::vector<std::string>* alsoShown = nullptr;
    int loadingShown = 0;
    int loadingHidden = 0;
};

/// The wire form of an answer: {"data": base64 of {"c": command, "p": payload}}.
std::string Envelope(std::string_view command, std::shared_ptr<VarnObject> payload);
std::string Envelope(const VarnObject& answer);
/// An object with one text.
std::shared_ptr<VarnObject> Payload(std::string_view key, std::string value);

/// A fresh application with the fake transport, recorded views and a data folder of its own.
class ClientTest : public ::testing::Test {
protected:
    ClientTest();
    ~ClientTest() override;

    /// Steps one frame of the given length.
    void Frame(double seconds = 1.0 / 60);
    /// Logs in with the fake server's answer.
    void LogIn(std::string token = "token-1", std::string id = "player 1");

    std::filesystem::path folder;
    engine::Application app;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<RecordedViews> views = std::make_shared<RecordedViews>();
    std::vector<std::string> logged;
    std::optional<engine::ScopedLogSink> sink;
};

}  // namespace corvel::testing
