/*
 * Keeps the server clock corrected and raises a periodic poll event. The time request carries the
 * client's clock reading out and takes the send time back from the answer, whose handler then sets
 * ServerTime. TimeSyncTimer never handles that answer itself: its Update watches ServerTime and
 * alternates between awaiting an answer and awaiting the next request. PollGroupTimer measures its
 * period on the same clock, so a correction also shifts when its next poll falls due.
 */
#include "client/time/TimeSyncTimer.h"

#include <cmath>

#include "client/requests/ParameterConstants.h"
#include "client/requests/RequestConstants.h"
#include "client/server/Server.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/util/TimeUtil.h"

namespace corvel {

namespace {

float UnscaledNow() {
    return static_cast<float>(engine::Application::Current().Time().unscaledTime);
}

}  // namespace

CurrentServerTimeRequest::CurrentServerTimeRequest()
    : ClientRequestWithResponseHandler(std::string(RequestConstants::TIME), AssembleRequestPayloadVarn()) {}

std::shared_ptr<VarnObject> CurrentServerTimeRequest::AssembleRequestPayloadVarn() {
    auto payload = std::make_shared<VarnObject>();
    payload->PutFloat(ParameterConstants::CLIENT_TIME, UnscaledNow());
    return payload;
}

void CurrentServerTimeRequest::HandleSuccessfulResponse(const VarnObject& response) {
    const float now = UnscaledNow();
    const float sent = response.GetFloat(ParameterConstants::CLIENT_TIME);
    const auto stamp = TimeUtil::UnixTimeStampToDateTime(response.GetLong(ParameterConstants::SERVER_TIME));
    // Half the round trip in single precision, truncated to ticks. It is subtracted, as the server's
    // clocks have always been corrected.
    const float halfTicks = (now - sent) * 0.5f * 10'000'000.0f;
    // A round trip of 0.4 s gives about 2,000,000 ticks, or 0.2 s.
    const auto half = static_cast<std::int64_t>(std::trunc(halfTicks));
    ServerTime::SetServerTime(stamp - Duration(half));
}

void TimeSyncTimer::MakeRequest() {
    // Without a server nothing is sent, but the state still moves to waiting, so Update tries
    // again after a minute.
    if (auto* server = Server::Instance()) server->SendRequest(std::make_shared<CurrentServerTimeRequest>());
    lastRequest = ServerTime::Now();
    state = State::WaitingForResponse;
}

Duration TimeSyncTimer::TimeSinceLastRequest() const {
    return ServerTime::Now() - lastRequest;
}

void TimeSyncTimer::Update() {
    if (state == State::WaitingForResponse) {
        // A known server time later than the last request counts as the answer.
        if (ServerTime::LastKnownServerTime() > lastRequest) {
            const float minutes = engine::Application::Current().Rng().Range(14.0f, 16.0f);
            nextRequest = ServerTime::Now().AddMinutes(minutes);
            state = State::WaitingToMakeNextRequest;
        } else if (TimeSinceLastRequest() >= Duration(DateTime::TICKS_PER_MINUTE)) {
            MakeRequest();
        }
    } else if (ServerTime::Now() > nextRequest) {
        MakeRequest();
    }
}

PollGroupTimer::OnPollGroupDelegate& PollGroupTimer::OnPollGroupInstance() {
    struct Slot {
        OnPollGroupDelegate event;
    };
    return engine::Application::Current().Service<Slot>().event;
}

void PollGroupTimer::Start() {
    DelayInSeconds = INITIAL_DELAY_IN_SECONDS;
    lastBroadcast = ServerTime::Now();
}

void PollGroupTimer::Update() {
    const auto now = ServerTime::Now();
    // A delay of zero or less stops the periodic polls; PollImmediately skips this check.
    if (DelayInSeconds <= 0) return;
    const float periodTicks = DelayInSeconds * 10'000'000.0f;
    const auto period = static_cast<std::int64_t>(std::trunc(periodTicks));
    if ((now - lastBroadcast).count() >= period) Poll(now);
}

void PollGroupTimer::Poll(DateTime now) {
    auto& event = OnPollGroupInstance();
    // Without listeners lastBroadcast stays put, so an overdue poll goes out on the first Update
    // after one subscribes.
    if (event.Empty()) return;
    event.Raise();
    lastBroadcast = now;
}

// Also restarts the period if anyone listens.
void PollGroupTimer::PollImmediately() {
    Poll(ServerTime::Now());
}

}  // namespace corvel
