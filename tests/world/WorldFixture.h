#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ClientFixture.h"
#include "foundation/binary/VarnObject.h"
#include "world/WorldViews.h"
#include "world/records/InstanceStateData.h"

namespace corvel::testing {

/// Records what the world's rules ask to be shown, as lines a test can compare.
class RecordedWorldViews final : public WorldViews {
public:
    void LoadWorldScene() override { shown.push_back("world"); }
    void LoadProvinceScene(const std::string& id) override { shown.push_back("province " + id); }
    void LoadTerritoryScene(const std::string& id) override { shown.push_back("territory " + id); }
    void LoadTownScene(const std::string& id) override { shown.push_back("town " + id); }
    void LoadGuildSceneIfInGuild(std::function<void()> elseCallback) override {
        shown.push_back("guild?");
        if (elseCallback) elseCallback();
    }
    void LoadSoloInstanceScene(std::shared_ptr<const SoloInstanceContentData> content,
                               std::shared_ptr<const SoloInstanceStateData> state, bool tutorial) override;
    void LoadGroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                                std::shared_ptr<const BaseGroupInstanceStateData> state) override;
    void LoadBattleFromInstanceNode(const std::shared_ptr<BaseInstance>&,
                                    const std::string& nodeID) override {
        shown.push_back("battle " + nodeID);
    }
    void LoadGroupBattleFromInstanceNode(const std::shared_ptr<BaseInstance>&,
                                         const std::string& nodeID) override {
        shown.push_back("group battle " + nodeID);
    }

    std::vector<std::string> shown;
    std::function<void()> lastWindowClose;
};

/// A logged-in client on the fake transport with the world's views recorded.
class WorldTest : public ClientTest {
protected:
    WorldTest();

    /// Answers the request in flight with the payload (an empty one when none), then steps a frame.
    void Answer(std::shared_ptr<VarnObject> payload = nullptr);
    void AnswerError(std::int16_t code, std::string reason = "no");
    /// The commands posted since log-in, in order.
    std::vector<std::string> Sent() const;
    /// The commands posted and those still waiting in the queue.
    std::vector<std::string> SentOrQueued() const;
    /// The parameters of the last post.
    std::shared_ptr<VarnObject> LastParameters() const;

    std::shared_ptr<RecordedWorldViews> world = std::make_shared<RecordedWorldViews>();
    std::size_t firstPost = 0;
};

/// A payload with one JSON record under the key.
std::shared_ptr<VarnObject> JsonPayload(std::string_view key, const std::string& json);

}  // namespace corvel::testing
