#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ArchiveServer.h"
#include "assets/archives/AssetBundle.h"
#include "assets/archives/AssetManager.h"
#include "assets/archives/AssetManagerUtil.h"
#include "engine/archive/DownloadCache.h"
#include "engine/core/Application.h"
#include "engine/platform/HttpClient.h"

namespace corvel::testing {

using namespace std::chrono_literals;

/// An asset made from a ".txt" entry.
class TextAsset final : public engine::Object {
public:
    std::string text;
};

class OtherAsset final : public engine::Object {};

/// One run of the client: its application, HTTP client and download cache over a data folder, with the
/// asset manager on a clock that the test moves.
struct ClientRun {
    ClientRun(const ArchiveServer& server, const std::filesystem::path& data,
              const std::filesystem::path& package = {})
        : http(std::make_shared<engine::HttpClient>()) {
        app.AddSystem(http);
        app.AddSystem(std::make_shared<engine::DownloadCache>(engine::DataFolder(data), *http));
        AssetManagerUtil::Configure({server.ContentUrl(), package, RuntimePlatform::LinuxPlayer});
        AssetBundle::AddLoader(".txt", [](const std::string&, const std::string&,
                                          const std::vector<std::uint8_t>& bytes, AssetBundle&) {
            auto asset = std::make_shared<TextAsset>();
            asset->text.assign(bytes.begin(), bytes.end());
            return asset;
        });
        manager = AssetManager::Instance();
        manager->SetClock([this] { return clock; });
    }

    /// Steps frames, giving the loopback server real time, until the condition holds; false after 10 s.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            app.Step();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) app.Step();
    }

    std::shared_ptr<ManifestRequest> LoadManifest() {
        auto request = manager->InitializeManifest();
        EXPECT_TRUE(StepUntil([&] { return request->IsDone(); }));
        return request;
    }

    /// Loads a text asset and steps until its request is done.
    std::shared_ptr<AssetRequest<TextAsset>> LoadText(const std::string& bundle, const std::string& asset) {
        auto request = manager->Load<TextAsset>(bundle, asset);
        EXPECT_TRUE(StepUntil([&] { return request->IsDone(); })) << bundle << " never finished";
        return request;
    }

    engine::Application app{engine::Application::Options{{}, 7, true}};
    std::shared_ptr<engine::HttpClient> http;
    AssetManager* manager = nullptr;
    AssetManager::TimePoint clock{std::chrono::hours(500'000)};
};

}  // namespace corvel::testing
