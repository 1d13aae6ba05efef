/*
 * Gives world tests a logged-in client whose visible effects arrive as plain text. Scene loads,
 * dialog boxes and window openings append their lines to one shared list, so a test can compare
 * their order across all three. In the other direction, requests are decoded from the posts of the
 * fake transport, and the test plays the server by answering the newest one. A test therefore
 * triggers a rule, checks what was sent, answers, and then checks what was shown.
 */
#include "WorldFixture.h"

#include <fmt/format.h>

#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/world/RaidRecords.h"
#include "engine/core/Enum.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "world/WorldTypes.h"
#include "world/WorldWindows.h"
#include "world/records/InstanceTileData.h"

namespace corvel::testing {

// A tutorial at node n3 of an instance called crypt reads "solo scene crypt (tutorial) at n3"; a
// state without a current run ends in "at -". Content and state are dereferenced unchecked, so
// neither may be null.
void RecordedWorldViews::LoadSoloInstanceScene(std::shared_ptr<const SoloInstanceContentData> content,
                                               std::shared_ptr<const SoloInstanceStateData> state,
                                               bool tutorial) {
    shown.push_back(fmt::format("solo scene {}{} at {}", content->instanceID, tutorial ? " (tutorial)" : "",
                                state->currentRun ? state->currentRun->currentNode : "-"));
}

void RecordedWorldViews::LoadGroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                                                std::shared_ptr<const BaseGroupInstanceStateData>) {
    shown.push_back("group scene " + content->instanceID);
}

// Types, views and window handlers are in place before the log-in, so whatever the log-in triggers
// already meets them. The handlers capture this fixture, so none may be called after it is
// destroyed.
WorldTest::WorldTest() {
    RegisterWorldTypes(app);
    WorldViews::Install(app, world);
    // The boxes are the client's views, but the tests read them in order with the rest of what is shown.
    views->alsoShown = &world->shown;
    // The windows that the world's rules open, recorded as the lines that the tests compare.
    Windows::Register(
        WorldWindows::PRE_INSTANCE, [this](auto, std::shared_ptr<const BaseInstanceContentData> content) {
            world->shown.push_back("pre-instance " + (content ? content->instanceID : std::string("?")));
        });
    Windows::Register(
        WorldWindows::VICTORY, [this](InstanceRef, InstanceCompletionResults results,
                                      std::optional<float> percentage, std::function<void()> onClose) {
            // With a percentage of 0.5 and three rewards the line is "victory 3 items 0.50";
            // without one it stops after "items".
            world->shown.push_back(fmt::format("victory {} items{}", results.RewardItems().size(),
                                               percentage ? fmt::format(" {:.2f}", *percentage) : ""));
            // The callback is kept, not run: the test calls it when the window should close.
            // Victory and failure share this one slot, so a later window replaces the callback of
            // an earlier one.
            world->lastWindowClose = std::move(onClose);
        });
    Windows::Register(WorldWindows::FAILURE, [this](InstanceRef, InstanceCompletionResults results,
                                                    std::function<void()> onClose) {
        world->shown.push_back(fmt::format("failure {} items", results.RewardItems().size()));
        world->lastWindowClose = std::move(onClose);
    });
    Windows::Register(WorldWindows::GROUP_INSTANCE_LOBBY,
                      std::function([this](InstanceRef, std::string instanceID, std::string summonerID) {
                          world->shown.push_back("lobby " + instanceID + " of " + summonerID);
                      }));
    Windows::Register(WorldWindows::INSTANCES, std::function([this](InstanceType type) {
                          world->shown.push_back("instances window " + std::string(engine::EnumName(type)));
                      }));
    Windows::Register(WorldWindows::PLAYER_CONSUMABLES, std::function([this](std::string resource) {
                          world->shown.push_back("consumables " + resource);
                      }));
    Windows::Register(WorldWindows::RAID_BATTLE,
                      std::function([this](std::shared_ptr<const RaidPlayerData>,
                                           std::shared_ptr<const FirstTimeRaidPlayerData>) {
                          world->shown.push_back("raid battle");
                      }));
    LogIn();
    Corvel2::Instance().character().ID = "me";
    // Taken after the log-in, so that Sent starts at the first post that the test itself causes.
    firstPost = transport->posts.size();
}

// Needs at least one post. The reply repeats the command found in the post's own body, so the test
// need not name it; if several posts are open, the older ones stay unanswered.
void WorldTest::Answer(std::shared_ptr<VarnObject> payload) {
    auto& post = *transport->posts.back();
    const auto body = VarnObject::FromByteArray(std::span<const std::uint8_t>(post.body));
    post.Answer(
        Envelope(body.GetUtfString("c").value_or(""), payload ? payload : std::make_shared<VarnObject>()));
    Frame();
}

// An error is an ordinary reply whose payload holds err01 and err02, so it takes the same path as
// a success, frame included.
void WorldTest::AnswerError(std::int16_t code, std::string reason) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutObj("err01", code, VarnDataType::Short);
    payload->PutUtfString("err02", std::move(reason));
    Answer(payload);
}

// A post without a command gives an empty string and is not dropped, so the entries still line up
// with the posts.
std::vector<std::string> WorldTest::Sent() const {
    std::vector<std::string> commands;
    for (std::size_t i = firstPost; i < transport->posts.size(); ++i) {
        const auto body = VarnObject::FromByteArray(std::span<const std::uint8_t>(transport->posts[i]->body));
        commands.push_back(body.GetUtfString("c").value_or(""));
    }
    return commands;
}

std::vector<std::string> WorldTest::SentOrQueued() const {
    auto commands = Sent();
    for (const auto& queued : Server::Instance()->MessageQueue()) commands.push_back(queued->Command());
    return commands;
}

// Does not look at firstPost: until the test has sent something, this reads whatever was posted
// before.
std::shared_ptr<VarnObject> WorldTest::LastParameters() const {
    const auto body = VarnObject::FromByteArray(std::span<const std::uint8_t>(transport->posts.back()->body));
    return body.GetVarnObject("p");
}

std::shared_ptr<VarnObject> JsonPayload(std::string_view key, const std::string& json) {
    auto payload = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutJsonText(*payload, key, json);
    return payload;
}

}  // namespace corvel::testing
