#include "screens/instances/InstancesWindow.h"

#include <algorithm>
#include <chrono>

#include "assets/icons/PortraitIconUtil.h"
#include "client/ClientViews.h"
#include "client/platform/SaveState.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TimeUtil.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/instances/GroupInstanceLobby.h"
#include "screens/instances/InviteFriendsWindow.h"
#include "screens/world/preinstance/PreInstanceRewards.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/guild/GuildCache.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/ButtonColors.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"
#include "world/WorldWindows.h"
#include "world/flows/InstanceUtil.h"
#include "world/records/InstanceTileData.h"
#include "world/requests/InstanceEntryRequests.h"

namespace corvel {

namespace {

/// A span in whole seconds as the tiles write it; nothing for a span that has passed.
std::string SpanText(Duration span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    return TimeUtil::FormatTime(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, INT32_MIN, INT32_MAX)),
        TimeUtil::DetailLevel::Seconds);
}

void ShowDescription(engine::Text& text, const std::vector<std::string>& lines) {
    text.SetText(InstanceTile::JoinLines(lines));
}

/// The text that a label holds in the scene, kept as its format the first time.
void KeepFormat(std::string& format, engine::Text& label) {
    if (format.empty()) format = label.GetText();
}

}  // namespace

// ---- The window's asset ----

std::shared_ptr<InstancesWindowUIAsset> InstancesWindowUIAsset::CreateAndShowInScene(
    InstanceType instanceType) {
    auto window = std::make_shared<InstancesWindowUIAsset>();
    auto request = std::make_shared<GetActiveInstancesRequest>(instanceType);
    request->OnGetActiveInstances.Add([window, instanceType](const TileList& tiles) {
        window->instanceType = instanceType;
        window->SetTileDatas(tiles);
        window->ShowInScene();
    });
    request->OnError.Add([](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
    return window;
}

void InstancesWindowUIAsset::SetTileDatas(TileList value) {
    if (value == tileDatas) return;  // The same records in the same order: nothing to rebuild.
    tileDatas = std::move(value);
    OnTileDatasChanged.Raise();
}

void InstancesWindowUIAsset::RemoveTile(const std::shared_ptr<BaseInstanceTileData>& tileToRemove) {
    std::erase(tileDatas, tileToRemove);
    OnTileDatasChanged.Raise();
}

void InstancesWindowUIAsset::OnPushed() {
    onStack.Renew();
    const std::weak_ptr<InstancesWindowUIAsset> self =
        std::static_pointer_cast<InstancesWindowUIAsset>(shared_from_this());
    GetActiveInstancesRequest::OnAnyActiveInstances().Add(onStack, [self](const TileList& tiles) {
        if (const auto window = self.lock()) window->SetTileDatas(tiles);
    });
}

void InstancesWindowUIAsset::OnPopped() {
    onStack.Renew();
}

void InstancesWindowUIAsset::RefreshFromServer(InstanceType type) {
    auto request = std::make_shared<GetActiveInstancesRequest>(type);
    const std::weak_ptr<InstancesWindowUIAsset> self =
        std::static_pointer_cast<InstancesWindowUIAsset>(shared_from_this());
    request->OnGetActiveInstances.Add([self](const TileList& tiles) {
        if (const auto window = self.lock()) window->SetTileDatas(tiles);
    });
    request->OnError.Add([](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void InstancesWindowUIAsset::SummonGroupInstance(const InstanceRef& instanceRef) {
    // A second press before the answer would summon a second instance and open a second lobby.
    if (summoning) return;
    summoning = true;
    auto request = std::make_shared<SummonGroupInstanceRequest>(instanceRef.instanceType,
                                                                instanceRef.mongoID.value_or(""));
    const auto self = std::static_pointer_cast<InstancesWindowUIAsset>(shared_from_this());
    request->OnSummonGroupInstance.Add([self](const std::shared_ptr<BaseInstanceStateData>&,
                                              const std::shared_ptr<BaseInstanceTileData>& tile) {
        if (const auto group = std::dynamic_pointer_cast<BaseGroupInstanceTileData>(tile))
            self->GoToLobby(group);
    });
    request->OnAnyResponse.Add([self] { self->summoning = false; });
    request->OnError.Add([self, type = instanceRef.instanceType](
                             std::int16_t, const ClientRequestWithResponseHandler::Reason& reason) {
        ClientViews::Current().ShowMessageBoxAsError("Error", engine::RichText::Escape(reason.value_or("")),
                                                     "OK", nullptr);
        self->RefreshFromServer(type);
    });
    Server::Instance()->SendRequest(request);
}

void InstancesWindowUIAsset::GoToLobby(const std::shared_ptr<BaseGroupInstanceTileData>& instanceTileData) {
    if (SaveState::AgreedToChatAgeAndToS()) {
        GroupInstanceLobbyUIAsset::CreateAndShowInScene(instanceTileData);
    } else {
        ChatController::Instance().ShowAgreementWindow([instanceTileData] {
            GroupInstanceLobbyUIAsset::CreateAndShowInScene(instanceTileData);
            SaveState::SetAgreedToChatAgeAndToS(true);
            // The chat keeps out of the public rooms until the agreement; it joins them now, as it would
            // have at its log-in, so that the lobby's posts reach them.
            auto* server = ChatServer::Instance();
            if (server && ChatController::Instance().IsConnected()) server->Request().JoinPublicRooms();
        });
    }
    Close();
}

void InstancesWindowUIAsset::EnterActiveSoloInstance(const InstanceRef& instanceRef) {
    const std::weak_ptr<InstancesWindowUIAsset> self =
        std::static_pointer_cast<InstancesWindowUIAsset>(shared_from_this());
    // A run that cannot be opened leaves the list as the window shows it, of its own type.
    InstanceUtil::OpenInstance(instanceRef,
                               [self](std::int16_t, const ClientRequestWithResponseHandler::Reason&) {
                                   if (const auto window = self.lock())
                                       window->RefreshFromServer(window->GetInstanceType());
                               });
}

// ---- The window ----

void InstancesWindow::Describe(engine::Fields& fields) {
    TrackedPageUIAssetRoot::Describe(fields);
    fields.Action("Refresh", [this] { Refresh(); });
}

void InstancesWindow::OnSetup() {
    TrackedPageUIAssetRoot::OnSetup();
    if (const auto asset = TypedAsset())
        Listen(asset->OnTileDatasChanged, &InstancesWindow::OnTileDatasChanged);
    SpawnTiles();
    if (auto* controller = TutorialController::Instance())
        controller->TriggeredTutorial().ShowAndCompleteIfNeeded(TriggeredTutorialType::InstanceTracker);
}

void InstancesWindow::OnTileDatasChanged() {
    SpawnTiles();
}

void InstancesWindow::Refresh() {
    SpawnTiles();
}

void InstancesWindow::SpawnTiles() {
    const auto asset = TypedAsset();
    if (!asset) return;
    const auto& tiles = asset->TileDatas();
    std::vector<std::string> activeIDs;
    for (const auto& tile : tiles)
        if (tile) activeIDs.push_back(tile->instanceID);
    const auto isActive = [&](const std::string& id) {
        return std::ranges::find(activeIDs, id) != activeIDs.end();
    };

    std::vector<std::shared_ptr<BaseGroupInstanceContentData>> summonable;
    switch (asset->GetInstanceType()) {
        case InstanceType::None:
            window->SetTitle("Active");
            listTileParent->Show<InstanceTile>(
                tiles, [asset](InstanceTile& tile, const std::shared_ptr<BaseInstanceTileData>& record) {
                    tile.SetupActiveTile(record, asset);
                });
            return;
        case InstanceType::Group: {
            window->SetTitle("Group Instances");
            const auto& unlocked = Corvel2::Instance().UnlockedTerritories;
            for (const auto& id : Codex::GroupInstanceBook().Keys()) {
                const auto content = Codex::GroupInstanceBook().Lookup(id);
                if (!content || isActive(id)) continue;
                if (std::ranges::find(unlocked, content->territoryID) != unlocked.end())
                    summonable.push_back(content);
            }
            break;
        }
        case InstanceType::Guild: {
            window->SetTitle("Guild Instances");
            const auto cache = GuildCache::Current();
            const std::int32_t guildLevel = cache ? cache->cachedGuild.Level : 0;
            for (const auto& id : Codex::GuildInstanceBook().Keys()) {
                const auto content = Codex::GuildInstanceBook().Lookup(id);
                if (content && !isActive(id) && content->minGuildLevel <= guildLevel)
                    summonable.push_back(content);
            }
            break;
        }
        default:
            return;
    }
    const auto type = asset->GetInstanceType();
    const std::weak_ptr<InstancesWindowUIAsset> weak = asset;
    listTileParent->Show<InstanceTile>(
        summonable, [asset, type, weak](InstanceTile& tile,
                                        const std::shared_ptr<BaseGroupInstanceContentData>& content) {
            tile.SetupAsSummonableGroupInstanceTile(content, asset, type,
                                                    [weak](const InstanceRef& instanceRef) {
                                                        if (const auto window = weak.lock())
                                                            window->SummonGroupInstance(instanceRef);
                                                    });
        });
}

// ---- The tile's parts ----

void InstanceTileTime::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void InstanceTileTime::Awake() {
    KeepFormat(durationFormat, *durationText);
    KeepFormat(timeRemainingFormat, *timeRemainingText);
}

void InstanceTileTime::SetupAsTimeRemaining(DateTime value) {
    expiration = value;
    Hide();
    timeRemainingText->Owner().SetActive(true);
    FillTimeRemaining();
}

void InstanceTileTime::SetupAsDuration(std::int32_t timeToRunInHours) {
    Hide();
    durationText->Owner().SetActive(true);
    durationText->SetText(FormatComposite(durationFormat, SpanText(std::chrono::hours(timeToRunInHours))));
}

void InstanceTileTime::Hide() {
    durationText->Owner().SetActive(false);
    timeRemainingText->Owner().SetActive(false);
}

void InstanceTileTime::Update() {
    if (timeRemainingText->Owner().ActiveInHierarchy() && timeRemainingText->Enabled()) FillTimeRemaining();
}

void InstanceTileTime::FillTimeRemaining() {
    timeRemainingText->SetText(
        FormatComposite(timeRemainingFormat, SpanText(expiration - ServerTime::Now())));
}

void InstanceTilePlayerCount::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void InstanceTilePlayerCount::Awake() {
    KeepFormat(slotsFilledTextFormat, *slotsFilledText);
    KeepFormat(maxPlayersTextFormat, *maxPlayersText);
}

void InstanceTilePlayerCount::SetupAsSlotsFilled(std::int32_t numPlayers, std::int32_t maxPlayers) {
    Hide();
    slotsFilledText->Owner().SetActive(true);
    slotsFilledText->SetText(FormatComposite(slotsFilledTextFormat, numPlayers, maxPlayers));
}

void InstanceTilePlayerCount::SetupAsMaxPlayers(std::int32_t maxPlayers) {
    Hide();
    maxPlayersText->Owner().SetActive(true);
    maxPlayersText->SetText(FormatComposite(maxPlayersTextFormat, maxPlayers));
}

void InstanceTilePlayerCount::Hide() {
    slotsFilledText->Owner().SetActive(false);
    maxPlayersText->Owner().SetActive(false);
}

void InstanceTileAllyTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void InstanceTileAllyTile::Setup(const std::string& allyId) {
    // The headshot archive is keyed by the ally's battle asset, which the ally icons know.
    AllyIconUtil::TryRequestAndDrawPortrait(allyId, allyPortrait.Get());
}

// ---- The tile ----

void InstanceTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("InstanceAction", [this] { OnButtonClickHandler(); });
    fields.Action("InstanceLoot", [this] {
        if (instanceContentData) PreInstanceRewardsWindowAsset::CreateAndShowInScene(instanceContentData);
    });
}

std::string InstanceTile::JoinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    return joined;
}

std::string InstanceTile::FormationLine(const std::string& formationID) {
    if (formationID.empty()) return {};
    const auto formation = Codex::FormationBook().Lookup(formationID);
    return formation
               ? FormatComposite(FORMATION_TEXT_FORMAT, engine::RichText::Escape(formation->displayName))
               : std::string();
}

void InstanceTile::ResetToCleanState() {
    allyTiles->Clear();
    time->Hide();
    lootButton->Owner().SetActive(false);
    OnButtonClick = [] {};
}

void InstanceTile::SetInstanceNameText(const std::string& name) {
    instanceNameText->SetText(name);
}

void InstanceTile::OnButtonClickHandler() {
    if (OnButtonClick) OnButtonClick();
}

void InstanceTile::DrawBoss(const BaseInstanceContentData& content) {
    const auto& bossID = content.instanceMapData.bossTemplateID;
    if (Codex::FighterTemplateBook().Contains(bossID))
        BossIconUtil::TryRequestAndDrawPortrait(bossID, bossImage.Get());
}

void InstanceTile::AddAllyTiles(const BaseInstanceTileData& record) {
    allyTiles->Show<InstanceTileAllyTile>(
        record.allies,
        [](InstanceTileAllyTile& tile, const InstanceAllyData& ally) { tile.Setup(ally.allyID); });
}

void InstanceTile::SetButton(int color, const std::string& text, std::function<void()> action) {
    button->SetColor(static_cast<StandardColor>(color));
    button->SetText(text);
    OnButtonClick = std::move(action);
}

void InstanceTile::SetupActiveTile(const std::shared_ptr<BaseInstanceTileData>& record,
                                   const std::shared_ptr<InstancesWindowUIAsset>& windowAsset) {
    ResetToCleanState();
    asset = windowAsset;
    Owner().SetActive(true);
    if (!record) return;
    if (const auto solo = std::dynamic_pointer_cast<SoloInstanceTileData>(record))
        SetupAsSoloInstanceTile(solo);
    else if (const auto group = std::dynamic_pointer_cast<GroupInstanceTileData>(record))
        SetupAsGroupInstanceTile(group);
    else if (const auto guild = std::dynamic_pointer_cast<GuildInstanceTileData>(record))
        SetupAsGroupInstanceTile(guild);
}

void InstanceTile::SetupAsSoloInstanceTile(const std::shared_ptr<SoloInstanceTileData>& record) {
    ResetToCleanState();
    const auto content = Codex::SoloInstanceBook().Lookup(record->instanceID);
    if (!content) {
        Owner().SetActive(false);
        return;
    }
    instanceContentData = content;
    DrawBoss(*content);
    SetInstanceNameText(content->instanceMapData.displayName);
    ShowDescription(*descriptionText, {FormatComposite(INSTANCE_TYPE_TEXT_FORMAT, "solo"),
                                       FormationLine(record->formationID), ""});
    const std::weak_ptr<InstancesWindowUIAsset> window = asset;
    SetButton(static_cast<int>(StandardColor::Green), "Go Now",
              [window, instanceRef = InstanceRef(InstanceType::Solo, record->mongoID)] {
                  if (const auto open = window.lock()) open->EnterActiveSoloInstance(instanceRef);
              });
    playerCount->Hide();
    time->Hide();
    AddAllyTiles(*record);
}

void InstanceTile::SetupAsGroupInstanceTile(const std::shared_ptr<GroupInstanceTileData>& record) {
    SetupAsGroupInstanceTile(record, Codex::GroupInstanceBook().Lookup(record->instanceID),
                             InstanceType::Group);
}

void InstanceTile::SetupAsGroupInstanceTile(const std::shared_ptr<GuildInstanceTileData>& record) {
    SetupAsGroupInstanceTile(record, Codex::GuildInstanceBook().Lookup(record->instanceID),
                             InstanceType::Guild);
}

void InstanceTile::SetupAsGroupInstanceTile(const std::shared_ptr<BaseGroupInstanceTileData>& record,
                                            const std::shared_ptr<BaseGroupInstanceContentData>& content,
                                            InstanceType instanceType) {
    ResetToCleanState();
    if (!content) {
        Owner().SetActive(false);
        return;
    }
    instanceContentData = content;
    DrawBoss(*content);
    SetInstanceNameText(content->instanceMapData.displayName);
    ShowDescription(*descriptionText,
                    {FormatComposite(INSTANCE_TYPE_TEXT_FORMAT, engine::EnumName(instanceType)),
                     FormationLine(record->formationID), ""});
    playerCount->SetupAsSlotsFilled(record->numPlayers, content->maxPlayers);
    const std::weak_ptr<InstancesWindowUIAsset> window = asset;
    const InstanceRef instanceRef(instanceType, record->mongoID);
    if (record->completable) {
        time->Hide();
        SetButton(static_cast<int>(StandardColor::Orange), "Complete", [window, record, instanceRef] {
            InstanceUtil::DoCompleteGroupInstanceRunFlow(
                record->instanceID, instanceRef,
                [window, record](const InstanceCompletionResults&) {
                    if (const auto open = window.lock()) open->RemoveTile(record);
                },
                nullptr, nullptr);
        });
    } else if (record->phase == GroupInstancePhase::Lobby) {
        time->SetupAsDuration(content->timeToRunInHours);
        SetButton(static_cast<int>(StandardColor::Blue), "Pending", [window, record] {
            if (const auto open = window.lock()) open->GoToLobby(record);
        });
    } else if (record->phase == GroupInstancePhase::Running ||
               record->phase == GroupInstancePhase::PostBoss) {
        time->SetupAsTimeRemaining(record->expiration);
        SetButton(static_cast<int>(StandardColor::Green), "Go Now",
                  [instanceRef] { InstanceUtil::OpenInstance(instanceRef); });
    } else {
        time->Hide();
    }
    AddAllyTiles(*record);
}

void InstanceTile::SetupAsSummonableGroupInstanceTile(
    const std::shared_ptr<BaseGroupInstanceContentData>& content,
    const std::shared_ptr<InstancesWindowUIAsset>& windowAsset, InstanceType instanceType,
    std::function<void(const InstanceRef&)> onClick) {
    ResetToCleanState();
    asset = windowAsset;
    Owner().SetActive(true);
    if (!content) {
        Owner().SetActive(false);
        return;
    }
    instanceContentData = content;
    const auto& map = content->instanceMapData;
    std::string bossName = "???";
    if (const auto boss = Codex::FighterTemplateBook().Lookup(map.bossTemplateID)) {
        bossName = boss->displayName.value_or("");
        BossIconUtil::TryRequestAndDrawPortrait(*boss, bossImage.Get());
    }
    ShowDescription(*descriptionText,
                    {FormatComposite(INSTANCE_TYPE_TEXT_FORMAT, engine::EnumName(instanceType)), "",
                     FormatComposite(BOSS_NAME_TEXT_FORMAT, bossName),
                     FormatComposite(RECOMENDED_POWER_LEVEL_TEXT_FORMAT, map.powerLevel)});
    SetButton(static_cast<int>(StandardColor::Blue), "Summon",
              [onClick = std::move(onClick), instanceRef = InstanceRef(instanceType, content->instanceID)] {
                  if (onClick) onClick(instanceRef);
              });
    SetInstanceNameText(map.displayName);
    time->SetupAsDuration(content->timeToRunInHours);
    playerCount->SetupAsMaxPlayers(content->maxPlayers);
    lootButton->Owner().SetActive(true);
}

void RegisterInstanceWindowTypes(engine::Application& app) {
    auto& types = app.Types();
    RegisterWindow<InstancesWindow>(app, WorldWindows::INSTANCES);
    types.Register<InstanceTile>();
    types.Register<InstanceTileTime>();
    types.Register<InstanceTilePlayerCount>();
    types.Register<InstanceTileAllyTile>();
    RegisterGroupInstanceLobbyTypes(app);
    RegisterInviteFriendsTypes(app);
}

}  // namespace corvel
