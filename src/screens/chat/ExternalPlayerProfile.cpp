/*
 * Fetches another player's profile or a raid's leaderboard from the server and fills the window
 * that shows it. The static loaders send a request and create the window only from its handlers,
 * so data travels with the window asset and OnSetup reads it back through TypedAsset. The two
 * windows meet in the leaderboard's rows, which lead back into the profile loader.
 */
#include "screens/chat/ExternalPlayerProfile.h"

#include "assets/avatars/PlayerProfileDisplay.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/formulas/PowerLevel.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "social/chat/ExternalProfileRequest.h"
#include "ui/widgets/WindowFrame.h"
#include "world/requests/RaidRequests.h"

namespace corvel {

void ExternalPlayerProfileUIAsset::LoadProfile(const std::string& charID) {
    auto request = std::make_shared<ExternalProfileRequest>(charID);
    request->OnExternalProfile.Add(request, [](const std::shared_ptr<ExternalCharacterData>& character) {
        CreateAndShowInScene(character);
    });
    // Nothing stops a second request for a profile while one is on its way: each opens its window.
    SendFromWindow(request, true);
}

void ExternalPlayerProfile::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void ExternalPlayerProfile::Awake() {
    // Keeps the label's initial text as the format, because OnSetup overwrites the label with the
    // finished string; this has to run before OnSetup.
    powerLevelFormat = powerLevel->GetText();
}

void ExternalPlayerProfile::OnSetup() {
    const auto window = TypedAsset();
    const auto character = window ? window->ExternalProfileData : nullptr;
    if (!character) return;
    // The labels are rich text; what the other player wrote is shown as written.
    playerName->SetText(engine::RichText::Escape(character->name));
    const FormatArgument power = PowerLevel::CalculatePowerLevelForCharacterVisual(*character);
    powerLevel->SetText(FormatComposite(powerLevelFormat, std::span(&power, 1)));
    if (character->GuildData) guildName->SetText(engine::RichText::Escape(character->GuildData->name));
    // Set in both cases, so a character without a guild hides these elements whatever state they
    // started in.
    guildElements->SetActive(character->GuildData.has_value());
    avatarAnchor->Setup(character);
}

void LeaderboardAsset::LoadRaidLeaderboard(const std::string& raidContentID, DateTime startTime) {
    // One board request at a time: while the flag is set, a further call is dropped, even for a
    // different raid or start time.
    if (leaderboardRequestPending) return;
    auto request = std::make_shared<RequestRaidLeaderboard>(raidContentID, startTime);
    request->OnAnyResponse.Add(request, [] { leaderboardRequestPending = false; });
    request->OnAnswerNotHandled.Add(request, [] { leaderboardRequestPending = false; });
    // A refusal opens the board empty, without a word.
    request->OnError.Add(request, [](std::int16_t, const ClientRequestWithResponseHandler::Reason&) {
        CreateAndShowInScene({});
    });
    request->OnGetRaidLeaderboard.Add(request, [](const std::shared_ptr<corvel::LeaderboardData>& data) {
        // An answer without a board is an empty one.
        CreateAndShowInScene(data ? *data : corvel::LeaderboardData{});
    });
    // Raised before sending, so a handler that ran during SendRequest would not have its reset
    // overwritten.
    leaderboardRequestPending = true;
    if (auto* server = Server::Instance()) server->SendRequest(request);
}

void Leaderboard::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Open", content.OnRow(&Leaderboard::OpenProfile));
    fields.Action("OpenOwn", personalEntry.OnRow(&Leaderboard::OpenProfile));
}

void Leaderboard::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    const auto& data = window->LeaderboardData;
    content.Show(data.topRanked);
    personalBlock->SetActive(data.personalRank.has_value());
    // Show takes a list, so the single rank is wrapped as a list of one row.
    if (data.personalRank) personalEntry.Show({*data.personalRank});
}

void Leaderboard::OpenProfile(const LeaderboardEntryData& entry) {
    // The player's own row opens nothing. An unset own ID compares as empty, so rows with a
    // non-empty ID still open.
    if (entry.charID == Corvel2::Instance().character().ID.value_or("")) return;
    ExternalPlayerProfileUIAsset::LoadProfile(entry.charID);
}

}  // namespace corvel
