#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/scene/Fields.h"

namespace corvel {

/// The guided steps, in the order they are played; Instance is the last.
CORVEL_ENUM(GuidedTutorialType, std::int32_t, None = 0, Battle = 1, CharacterCreate = 2, Town = 3,
            Instance = 4)
/// The one-time screen tutorials.
CORVEL_ENUM(TriggeredTutorialType, std::int32_t, None = 0, PlayerProfile = 1, Shop = 2, Territory = 3,
            Province = 4, World = 5, Guild = 6, Ally = 7, Formation = 8, RaidFinder = 9, InstanceTracker = 10,
            AbilityDetails = 11, PlayerAbility = 12)
/// The moments of the guided tutorial that analytics hears of. "Thornstrke" is sent as spelt.
CORVEL_ENUM(GuidedTutorialSubStepType, std::int32_t, None = 0, BattleStart = 1, Thornstrke = 2,
            TooltipShield1 = 3, TooltipShield2 = 4, Shield = 5, Annihilation = 6, BattleEnd = 7,
            CharacterCreateStart = 8, TapBodyType = 9, TapEnterName = 10, NameEntered = 11,
            CharacterCreateEnd = 12, Town = 13, InstanceStart = 14, InstanceEnd = 15)
CORVEL_ENUM(TutorialTextPopupStyle, std::int32_t, Large = 0, Small = 1)

struct GuidedTutorialTypeExtensions {
    static bool IsHighestValue(GuidedTutorialType step) {
        return static_cast<std::int32_t>(step) >= static_cast<std::int32_t>(GuidedTutorialType::Instance);
    }
    static bool IsEqualOrHigher(GuidedTutorialType step, GuidedTutorialType other) {
        return static_cast<std::int32_t>(step) >= static_cast<std::int32_t>(other);
    }
    /// The number after the step's, unbounded: after Instance comes 5, which names no step.
    static GuidedTutorialType NextStep(GuidedTutorialType step) {
        return static_cast<GuidedTutorialType>(static_cast<std::int32_t>(step) + 1);
    }
};

/// The server's record of a character's tutorials: the highest guided step done and the screen
/// tutorials already shown.
class TutorialStateData final {
public:
    void Describe(engine::Fields& fields);

    bool HasTriggered(TriggeredTutorialType kind) const;
    /// Each kind once, in first-seen order.
    void Normalize();
    /// "highestGuidedTutorial: Town\ntriggeredTutorial: [Shop, World]"
    std::string ToString() const;

    GuidedTutorialType highestGuidedTutorial = GuidedTutorialType::None;
    std::vector<TriggeredTutorialType> triggeredTutorial;
};

/// The base of the four tutorial commands: each answer's "tut_state" is raised when it holds one.
class TutorialRequest : public ClientRequestWithResponseHandler {
public:
    using ClientRequestWithResponseHandler::ClientRequestWithResponseHandler;
    engine::Event<const TutorialStateData&> OnTutorialState;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
    /// An answer without a record keeps the one stored.
    static std::optional<TutorialStateData> ReadState(const VarnObject& payload);
};

/// "tut_get": only ever read from the start bundle; the record it carries is stored.
class GetTutorialRequest final : public TutorialRequest {
public:
    GetTutorialRequest();

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "tut_up": one guided step or one screen tutorial done. The sender stores the answer.
class UpdateTutorialRequest final : public TutorialRequest {
public:
    explicit UpdateTutorialRequest(GuidedTutorialType step);
    explicit UpdateTutorialRequest(TriggeredTutorialType kind);
};

/// "tut_com": marks a step or a kind done; only the given keys are sent.
class CompleteTutorialRequest final : public TutorialRequest {
public:
    CompleteTutorialRequest(std::optional<GuidedTutorialType> step,
                            std::optional<TriggeredTutorialType> kind);
};

/// "tut_res": resets a step or a kind; only the given keys are sent.
class ResetTutorialRequest final : public TutorialRequest {
public:
    ResetTutorialRequest(std::optional<GuidedTutorialType> step, std::optional<TriggeredTutorialType> kind);
};

struct TutorialCommands {
    static constexpr std::string_view UPDATE_TUTORIAL = "tut_up";
    static constexpr std::string_view COMPLETE_TUTORIAL = "tut_com";
    static constexpr std::string_view RESET_TUTORIAL = "tut_res";
};

}  // namespace corvel
