#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/quests/QuestRecords.h"
#include "data/world/InstanceContentData.h"
#include "data/world/InstanceRef.h"

namespace corvel {

class InstanceCompletionResults;
class SoloInstanceContentData;
class SoloInstanceStateData;

/// Every road into an instance: it asks the server for the instance's state and then shows the
/// pre-instance window, the instance scene or the group lobby. It also starts runs, completes group runs
/// with their result windows and shows the standard instance error boxes.
class InstanceUtil {
public:
    using ErrorCallback = std::function<void(std::int16_t, const ClientRequestWithResponseHandler::Reason&)>;

    static void OpenSoloInstanceWithContent(const std::string& instanceContentID,
                                            ErrorCallback onError = nullptr);
    static void OpenGroupInstanceWithContent(const std::string& instanceContentID,
                                             ErrorCallback onError = nullptr);
    /// Reads the live instance and opens it; returns the read, or null when the reference names no kind
    /// of instance that can be read.
    static std::shared_ptr<ClientRequestWithResponseHandler> OpenInstance(const InstanceRef& instanceRef,
                                                                          ErrorCallback onError = nullptr);

    /// Throws std::invalid_argument ("instanceContentID") for an empty id.
    static void DoStartSoloInstanceRunFlow(const std::string& instanceContentID,
                                           const std::string& formationID, ErrorCallback onError = nullptr);
    /// Throws std::invalid_argument ("instanceRef") without a reference id.
    static void DoStartGroupInstanceRunFlow(std::shared_ptr<const BaseGroupInstanceContentData> contentData,
                                            const InstanceRef& instanceRef, const std::string& formationID,
                                            ErrorCallback onError = nullptr);
    static void DoCompleteGroupInstanceRunFlow(
        const std::string& contentID, const InstanceRef& instanceRef,
        std::function<void(const InstanceCompletionResults&)> onSuccess,
        std::function<void()> onReceivedRewards, ErrorCallback onError);

    static void OnInstanceError(std::int16_t errorCode,
                                const ClientRequestWithResponseHandler::Reason& reason);
    static std::shared_ptr<BaseInstanceContentData> LookupContentForTypeAndContentID(
        InstanceType instanceType, const std::string& contentID);

    /// The quest-specific copy that a started quest puts in place of the instance; the id itself otherwise.
    static std::string FindQuestOverrideSoloInstance(const std::string& instanceContentID);
    /// The player's quests in the phases, oldest first.
    static std::vector<QuestStateData> GetQuestsByPhase(const std::vector<QuestProgressionPhase>& phases);

    /// Opens the instance scene of a solo state with its run, in its tutorial form when the guided
    /// tutorial runs it.
    static void OnGetSoloInstance(const std::shared_ptr<SoloInstanceStateData>& state,
                                  const std::shared_ptr<SoloInstanceContentData>& content);
};

}  // namespace corvel
