/*
 * Encodes the bodies of requests to the game server and hands the answers of game commands to
 * their handlers. A command wraps its name and parameters in one binary object, while log-in and
 * account creation write their fields at the top level. HandleResponse looks for an error code,
 * calls the matching handler, raises OnError or OnSuccess and ends with OnAnyResponse. An
 * exception from a handler skips the events that would have followed it.
 */
#include "client/requests/ServerRequest.h"

#include <stdexcept>

#include "client/requests/AccountRequests.h"
#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/requests/ParameterConstants.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {

namespace {

std::vector<std::uint8_t> Encode(const VarnObject& object) {
    return object.ToBinary().TakeBytes();
}

}  // namespace

ClientRequest::ClientRequest(std::string command, std::shared_ptr<VarnObject> parameters)
    : command(std::move(command)), varnObject(std::move(parameters)) {
    // The parameter of the same name has been moved from by now, so the test must reach the member
    // through this.
    if (this->command.empty()) throw std::logic_error("Command may not be null or empty!");
    if (!varnObject) throw std::logic_error("VarnObject may not be null!");
}

std::vector<std::uint8_t> ClientRequest::GetRequest() const {
    VarnObject body;
    body.PutUtfString(COMMAND, command);
    body.PutVarnObject(PAYLOAD, varnObject);
    return Encode(body);
}

// The parameters have already been moved into the base, so the last initializer reads the base's
// member and not the argument.
ClientRequestWithResponseHandler::ClientRequestWithResponseHandler(std::string command,
                                                                   std::shared_ptr<VarnObject> parameters)
    : ClientRequest(std::move(command), std::move(parameters)), requestParameters(varnObject) {}

bool ClientRequestWithResponseHandler::CheckForError(const VarnObject& payload, std::int16_t& code,
                                                     Reason& reason) {
    // The presence of the key decides, not its value: a payload with error code 0 still counts as
    // an error. Without the key both outputs are reset, so a caller's old values do not linger.
    if (!payload.ContainsKey(ParameterConstants::ERROR_CODE)) {
        code = 0;
        reason.reset();
        return false;
    }
    code = payload.GetShort(ParameterConstants::ERROR_CODE);
    reason = payload.GetUtfString(ParameterConstants::ERROR_REASON);
    return true;
}

void ClientRequestWithResponseHandler::HandleResponse(const VarnObject& payload) {
    std::int16_t code = 0;
    Reason reason;
    if (CheckForError(payload, code, reason)) {
        HandleErrorResponse(code, reason);
        OnError.Raise(code, reason);
    } else {
        // The handler runs before the event, so that outside listeners see the state the subclass
        // has stored.
        HandleSuccessfulResponse(payload);
        OnSuccess.Raise();
    }
    OnAnyResponse.Raise();
}

// Empties the four events of this class; events that subclasses declare, such as OnSaved, are not
// touched.
void ClientRequestWithResponseHandler::ClearEvents() {
    OnError.Clear();
    OnSuccess.Clear();
    OnAnyResponse.Clear();
    OnAnswerNotHandled.Clear();
}

void ClientRequestWithResponseHandler::AnswerNotHandled() {
    OnAnswerNotHandled.Raise();
}

LoginRequest::LoginRequest(std::string username, std::string password, std::shared_ptr<VarnObject> options)
    : username(std::move(username)), password(std::move(password)), options(std::move(options)) {}

std::vector<std::uint8_t> LoginRequest::GetRequest() const {
    VarnObject body;
    body.PutUtfString(USERNAME, username);
    // An empty password is left out of the body, as are absent options, while the username is
    // written in any case.
    if (!password.empty()) body.PutUtfString(PASSWORD, password);
    if (options) body.PutVarnObject(OPTIONS, options);
    return Encode(body);
}

std::vector<std::uint8_t> LogoutRequest::GetRequest() const {
    return Encode(VarnObject{});
}

UserCreateRequest::UserCreateRequest(std::string username, std::string password, std::string adminPassword)
    : username(std::move(username)), password(std::move(password)), adminPassword(std::move(adminPassword)) {
    // With all three checked here, GetRequest can write each key without a condition. As above,
    // this is needed because the parameters are already moved from.
    if (this->username.empty()) throw std::logic_error("Username is null or empty!");
    if (this->password.empty()) throw std::logic_error("Password is null or empty!");
    if (this->adminPassword.empty()) throw std::logic_error("Admin password is null or empty!");
}

std::vector<std::uint8_t> UserCreateRequest::GetRequest() const {
    VarnObject body;
    body.PutUtfString(USERNAME, username);
    body.PutUtfString(PASSWORD, password);
    body.PutUtfString(ADMIN_PASSWORD, adminPassword);
    return Encode(body);
}

}  // namespace corvel
