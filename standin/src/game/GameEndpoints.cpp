/*
 * Routes the /game/ paths to log-in, commands, log-out and account creation, and wraps most
 * replies in a binary envelope. Login writes a fresh token into the player's record; Client and
 * Logout find the record by the userID in the query and compare the token of the authorization
 * header with it. Client parses the player's and the shared state anew for each command, lets the
 * handler change those copies, and saves them only when the handler returns normally and a change
 * was marked.
 */
#include "game/GameEndpoints.h"

#include <boost/json.hpp>
#include <iostream>

#include "PlayerStore.h"
#include "foundation/binary/VarnCodecError.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/util/Base64.h"
#include "foundation/util/MD5.h"
#include "game/Accounts.h"
#include "game/NewPlayer.h"
#include "game/Player.h"
#include "game/Settings.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

/// {"data": base64 of {"c": command, "p": payload}}, the envelope of every answer.
HttpAnswer Envelope(std::string_view command, std::shared_ptr<VarnObject> payload) {
    VarnObject answer;
    answer.PutUtfString("c", std::string(command));
    answer.PutVarnObject("p", std::move(payload));
    const auto bytes = answer.ToBinary();
    boost::json::object envelope{{"data", Base64::Encode(bytes.Bytes())}};
    return HttpAnswer::Json(boost::json::serialize(envelope));
}

std::shared_ptr<VarnObject> ErrorPayload(std::int16_t code, std::string_view reason) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutObj("err01", code, VarnDataType::Short);
    payload->PutUtfString("err02", std::string(reason));
    return payload;
}

// A body that cannot be decoded gives nullopt, so each endpoint can answer 503 instead of letting
// the exception out of Handle.
std::optional<VarnObject> DecodeBody(const std::string& body) {
    try {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
        return VarnObject::FromByteArray(std::span<const std::uint8_t>(bytes, body.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A read that throws counts as a missing value here, whereas RequireText reports it to the client.
std::optional<std::string> TextOf(const VarnObject& object, std::string_view key) {
    try {
        return object.GetUtfString(key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

HttpAnswer Refuse(int status, std::string_view reason) {
    return HttpAnswer::Text(status, std::to_string(status) + " " + std::string(reason));
}

/// The token after "Basic, " (or "Basic "), as the client sends it.
std::string_view TokenOf(const HttpRequest& request) {
    auto value = request.Header("authorization");
    // The prefixes differ at their sixth character, so at most one matches and their order does
    // not matter. A header with neither gives an empty token, which callers cannot mistake for a
    // valid one because they turn away records whose token is empty.
    for (std::string_view prefix : {"Basic, ", "Basic "})
        if (value.starts_with(prefix)) return value.substr(prefix.size());
    return {};
}

// Throwing here stops a command before its handler runs, so a damaged state is not replaced by
// whatever a handler would make of an empty one.
boost::json::object ParseState(const PlayerRecord& record) {
    boost::system::error_code error;
    auto value = boost::json::parse(record.state, error);
    if (error || !value.is_object()) throw std::runtime_error("the saved state of a player is damaged");
    return std::move(value.as_object());
}

boost::json::object ParseShared(const std::string& text) {
    boost::system::error_code error;
    auto value = boost::json::parse(text, error);
    if (error || !value.is_object()) throw std::runtime_error("the saved shared state is damaged");
    return std::move(value.as_object());
}

}  // namespace

// Players, world and settings are kept as references, so their objects must outlive the endpoints.
GameEndpoints::GameEndpoints(PlayerStore& players, const World& world, const Settings& settings, Clock clock)
    : players(players),
      world(world),
      settings(settings),
      clock(std::move(clock)),
      commands(MakeCommandTable()) {}

HttpAnswer GameEndpoints::ErrorAnswer(std::string_view command, std::int16_t code, std::string_view reason) {
    return Envelope(command, ErrorPayload(code, reason));
}

std::optional<HttpAnswer> GameEndpoints::Handle(const HttpRequest& request) {
    if (request.path == "/game/login")
        return request.method == "POST" ? Login(request) : Refuse(405, "POST only");
    if (request.path == "/game/client")
        return request.method == "POST" ? Client(request) : Refuse(405, "POST only");
    if (request.path == "/game/logout")
        return request.method == "POST" ? Logout(request) : Refuse(405, "POST only");
    if (request.path == "/game/create")
        return request.method == "POST" ? Create(request) : Refuse(405, "POST only");
    return std::nullopt;
}

HttpAnswer GameEndpoints::Login(const HttpRequest& request) {
    const auto body = DecodeBody(request.body);
    if (!body) return Refuse(503, "the request could not be read");
    const auto userName = TextOf(*body, "u");
    if (!userName || !Accounts::IsAcceptableUserName(*userName)) return Refuse(418, "no such account");
    const auto digest = TextOf(*body, "p").value_or("");
    // Tested before the lookup, so during maintenance a name that is not a developer's gets 403
    // whether or not it exists, and no new device account is made for it.
    if (!switches.loginEnabled && !settings.IsDeveloper(*userName))
        return Refuse(403, "the server is down for maintenance");

    auto record = players.FindByName(*userName);
    if (!record) {
        // A device logs in with its id alone; an account with a password is made only through creation.
        if (!digest.empty()) return Refuse(418, "no such account");
        // The record is made first, without a state, because NewPlayerState needs the id. Twelve
        // random bytes give an id of 24 digits.
        record = PlayerRecord{Accounts::RandomHex(12), *userName, "", "", ""};
        record->state = boost::json::serialize(NewPlayerState(world, record->id, *userName, clock()));
    } else if (record->digest.empty() ? !digest.empty() : !Accounts::DigestMatches(digest, record->digest)) {
        // Reached when a digest was sent for an account that has none, or when the stored one does
        // not match. An account with a password cannot be entered by leaving the digest out, as
        // the missing digest is hashed and compared like any other.
        return Refuse(418, "wrong password");
    }
    // Each log-in replaces the token, so a session opened earlier on the same account gets 401
    // from then on.
    record->token = Accounts::RandomHex(24);
    players.Save(*record);

    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString("id", record->id);
    payload->PutUtfString("t", record->token);
    payload->PutLong("serv0", clock());
    payload->PutUtfString("serv1", "corvel-standin 1");
    return Envelope("__login__", std::move(payload));
}

HttpAnswer GameEndpoints::Client(const HttpRequest& request) {
    auto record = players.FindById(request.Query("userID"));
    const auto token = TokenOf(request);
    // The test for an empty stored token must stay ahead of the comparison: Logout clears the
    // token, and a request that carries none would otherwise match it.
    if (!record || record->token.empty() || !Accounts::SameSecret(token, record->token))
        return Refuse(401, "not logged in");
    const auto body = DecodeBody(request.body);
    if (!body) return Refuse(503, "the request could not be read");
    const auto command = TextOf(*body, "c");
    if (!command || command->empty()) return Refuse(503, "the request names no command");
    std::shared_ptr<VarnObject> parameters;
    try {
        parameters = body->GetVarnObject("p");
    } catch (const std::exception&) {
        return Refuse(503, "the parameters are not an object");
    }
    // Handlers take the parameters by reference, so a command sent without any gets an empty
    // object.
    if (!parameters) parameters = std::make_shared<VarnObject>();

    const auto* handler = commands.Find(*command);
    if (!handler) return Envelope(*command, ErrorPayload(ErrorCodes::BAD_REQUEST, "Unknown command."));
    // The player changes this local object in place, and it is serialised again after the handler,
    // so it must outlive the player.
    auto state = ParseState(*record);
    Player player(state, world, clock());
    // The changed flag starts false; a handler that edits the shared state must set it, or the
    // edit is dropped.
    SharedState shared{ParseShared(players.SharedState())};
    CommandContext context{commands, player, *record, settings, switches, shared, invites, &players};
    std::shared_ptr<VarnObject> answer;
    try {
        answer = std::make_shared<VarnObject>((*handler)(context, *parameters));
    } catch (const CommandError& error) {
        // A refused command changes nothing: the state read for it is dropped unsaved.
        return Envelope(*command, ErrorPayload(error.code, error.what()));
    } catch (const VarnCastError&) {
        // Caught apart from other failures, so that a wrongly typed value comes back as a game
        // error and not as the 502 below.
        return Envelope(*command,
                        ErrorPayload(ErrorCodes::BAD_REQUEST, "A value of the request has the wrong kind."));
    } catch (const std::exception& failure) {
        // The reason goes to the log alone, while the client gets a plain 502. Nothing has been
        // saved at this point.
        std::cerr << "corvel-standin: the command " << *command << " failed: " << failure.what() << "\n";
        return Refuse(502, "the command failed");
    }
    // Saving comes before the reply, so the client is not told of success when Save throws. A
    // change that neither flag reports is lost here.
    if (player.Changed() || shared.changed) {
        record->state = boost::json::serialize(state);
        // Player and shared state go into one call; nullopt stands for a shared state that did not
        // change.
        players.Save(*record,
                     shared.changed ? std::optional(boost::json::serialize(shared.state)) : std::nullopt);
    }
    return Envelope(*command, std::move(answer));
}

HttpAnswer GameEndpoints::Logout(const HttpRequest& request) {
    auto record = players.FindById(request.Query("userID"));
    if (!record || record->token.empty() || !Accounts::SameSecret(TokenOf(request), record->token))
        return Refuse(401, "not logged in");
    // An empty token marks a player as logged out, and both Client and Logout refuse such a
    // record.
    record->token.clear();
    players.Save(*record);
    return Envelope("__logout__", std::make_shared<VarnObject>());
}

HttpAnswer GameEndpoints::Create(const HttpRequest& request) {
    const auto body = DecodeBody(request.body);
    if (!body) return Refuse(503, "the request could not be read");
    const auto userName = TextOf(*body, "u").value_or("");
    const auto digest = TextOf(*body, "p").value_or("");
    const auto adminDigest = TextOf(*body, "a").value_or("");
    // An empty administrator password turns account creation off. Without this test the expected
    // sum below would depend on the user name alone.
    if (settings.adminPassword.empty())
        return Envelope("__create__", ErrorPayload(ErrorCodes::NOT_ALLOWED, "Accounts cannot be made here."));
    // The sum covers the name followed by the password, "annpw" for the name "ann" and the
    // password "pw", so a value sent for one name does not fit another.
    if (!Accounts::SameSecret(adminDigest, MD5::MD5Sum(userName + settings.adminPassword)))
        return Envelope("__create__", ErrorPayload(ErrorCodes::NOT_ALLOWED, "Wrong administrator password."));
    // Comes after the administrator check, so only a caller who passed it learns whether a name is
    // taken. An empty digest has to be refused because Login treats a record without one as a
    // device account that needs no password.
    if (!Accounts::IsAcceptableUserName(userName) || digest.empty())
        return Envelope("__create__",
                        ErrorPayload(ErrorCodes::BAD_REQUEST, "A name and a password are needed."));
    if (players.FindByName(userName))
        return Envelope("__create__", ErrorPayload(ErrorCodes::NOT_POSSIBLE, "That name is taken."));
    // The new record holds no token, so the player still has to log in.
    PlayerRecord record{Accounts::RandomHex(12), userName, Accounts::HashDigest(digest), "", ""};
    record.state = boost::json::serialize(NewPlayerState(world, record.id, userName, clock()));
    players.Save(record);
    return Envelope("__create__", std::make_shared<VarnObject>());
}

}  // namespace corvel::standin
