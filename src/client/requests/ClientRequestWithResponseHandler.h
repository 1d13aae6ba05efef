#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/requests/ServerRequest.h"
#include "engine/core/Event.h"

namespace corvel {

/// A game command with the answer handling that every feature request shares: an answer that holds
/// "err01" is a failure, anything else a success. A feature derives one class per command, builds its
/// parameters in a static AssembleRequestPayloadVarn, reads its answer in HandleSuccessfulResponse and
/// reports through events of its own. A request object is sent once.
class ClientRequestWithResponseHandler : public ClientRequest {
public:
    /// The reason of an error answer; none when the answer carried no "err02".
    using Reason = std::optional<std::string>;

    ClientRequestWithResponseHandler(std::string command, std::shared_ptr<VarnObject> parameters);

    bool HasBeenSent() const { return hasBeenSent; }
    /// Called by the client when it queues the request.
    virtual void MarkAsSent() { hasBeenSent = true; }

    /// Handles one answer's payload: the hooks, then OnError or OnSuccess, then OnAnyResponse.
    void HandleResponse(const VarnObject& payload);

    /// True when the payload holds "err01", whatever its value; code and reason are then read from it.
    static bool CheckForError(const VarnObject& payload, std::int16_t& code, Reason& reason);

    const VarnObject& RequestParameters() const { return *requestParameters; }

    /// Removes every handler, so that nothing the request captured stays alive after it is done.
    void ClearEvents();
    /// Called by the client when the answer came and handling it failed: raises OnAnswerNotHandled.
    void AnswerNotHandled();

    engine::Event<std::int16_t, const Reason&> OnError;
    engine::Event<> OnSuccess;
    engine::Event<> OnAnyResponse;
    /// Raised instead of the end of the answer's events when handling the answer failed: a reader refused
    /// what it held, or a handler threw. Some of the answer's events may have been raised before.
    engine::Event<> OnAnswerNotHandled;

protected:
    virtual void HandleErrorResponse(std::int16_t code, const Reason& reason) {}
    virtual void HandleSuccessfulResponse(const VarnObject& payload) {}

private:
    std::shared_ptr<VarnObject> requestParameters;
    bool hasBeenSent = false;
};

}  // namespace corvel
