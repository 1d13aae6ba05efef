#pragma once

#include <memory>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "engine/core/Event.h"
#include "foundation/scene/Singleton.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// "time": the server's clock, corrected by half the round trip.
class CurrentServerTimeRequest final : public ClientRequestWithResponseHandler {
public:
    /// Samples the unscaled time now, not when the request goes out.
    CurrentServerTimeRequest();
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn();

protected:
    void HandleSuccessfulResponse(const VarnObject& response) override;
};

/// Keeps the server clock in step: a "time" request when created, then 14 to 16 minutes after each answer,
/// and again after a minute without one. An answer is recognised only by the clock having been set
/// after the request went out.
class TimeSyncTimer final : public Singleton<TimeSyncTimer> {
public:
    enum class State : std::int32_t { WaitingToMakeNextRequest = 0, WaitingForResponse = 1 };

    void MakeRequest();
    Duration TimeSinceLastRequest() const;
    State CurrentState() const { return state; }
    DateTime NextRequest() const { return nextRequest; }

protected:
    void Awake() override { MakeRequest(); }
    void Update() override;

private:
    State state = State::WaitingToMakeNextRequest;
    DateTime nextRequest;
    DateTime lastRequest;
};

/// The beat of a co-operative instance: while someone listens, a poll every 60 seconds of server time.
class PollGroupTimer final : public Singleton<PollGroupTimer> {
public:
    static constexpr float INITIAL_DELAY_IN_SECONDS = 60.0f;
    using OnPollGroupDelegate = engine::Event<>;

    /// The poll event belongs to the class, so its subscriptions outlive any one timer.
    static OnPollGroupDelegate& OnPollGroupInstance();

    float DelayInSeconds = 0;

    void Poll(DateTime now);
    void PollImmediately();
    DateTime LastBroadcast() const { return lastBroadcast; }

protected:
    void Start() override;
    void Update() override;

private:
    DateTime lastBroadcast;
};

}  // namespace corvel
