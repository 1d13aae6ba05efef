// Speaks the game endpoints' wire form to a stand-in, in-process or over HTTP, for the tests.
#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Http.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/util/Base64.h"

namespace corvel::standin::testing {

// Without the variable the tests must be started from the source root, since the sample world is
// then looked up under the current directory.
inline std::filesystem::path SourceFolder() {
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    return source ? std::filesystem::path(source) : std::filesystem::current_path();
}

inline std::filesystem::path SampleWorld() {
    return SourceFolder() / "standin" / "content";
}

/// A fresh folder under the temporary directory, removed with the object.
struct TemporaryFolder {
    // Process id and counter keep apart the folders of parallel test processes and of several
    // objects in one process: the first "game" folder of process 812 ends in corvel-game-812-0.
    explicit TemporaryFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("corvel-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))) {
        // A process id can come round again, so leftovers of a run that never reached its
        // destructor are cleared first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
    static inline int counter = 0;
};

/// One answer of a game endpoint: the HTTP status, and for a 200 the envelope's command and payload.
struct GameAnswer {
    int status = 0;
    std::string command;
    std::shared_ptr<VarnObject> payload;

    bool IsError() const { return payload && payload->ContainsKey("err01"); }
    // Dereferences the payload, so ask only after a 200; for other statuses ReadAnswer leaves it
    // null and IsError is false.
    std::int16_t ErrorCode() const { return payload->GetShort("err01"); }
    boost::json::value Json(std::string_view key) const {
        auto text = VarnObjectExtensions::GetJsonText(*payload, key);
        // A missing key fails the test but doesn't end it: the caller goes on with a null JSON
        // value.
        EXPECT_TRUE(text) << "the answer lacks " << key;
        return text ? boost::json::parse(*text) : boost::json::value();
    }
};

inline std::string Body(const VarnObject& object) {
    const auto bytes = object.ToBinary();
    return std::string(reinterpret_cast<const char*>(bytes.Bytes().data()), bytes.Bytes().size());
}

// Undoes the two layers of a 200 answer: the JSON's "data" text is Base64 of a binary object,
// which holds command and payload. Bodies with another status aren't parsed, so they may have any
// form.
inline GameAnswer ReadAnswer(int status, const std::string& body) {
    GameAnswer answer{status, {}, nullptr};
    if (status != 200) return answer;
    const auto envelope = boost::json::parse(body).as_object();
    const auto bytes = Base64::Decode(std::string_view(envelope.at("data").as_string()));
    EXPECT_TRUE(bytes);
    const auto object = VarnObject::FromByteArray(std::span<const std::uint8_t>(*bytes));
    answer.command = object.GetUtfString("c").value_or("");
    answer.payload = object.GetVarnObject("p");
    // Gives callers a payload they can dereference after a 200, even if the envelope has none.
    if (!answer.payload) answer.payload = std::make_shared<VarnObject>();
    return answer;
}

/// A player's session: logs in, then sends commands with its id and token.
class GameClient {
public:
    using Transport = std::function<HttpAnswer(const HttpRequest&)>;

    explicit GameClient(Transport transport) : transport(std::move(transport)) {}

    GameAnswer Post(const std::string& target, const VarnObject& body, std::string authorization = "") {
        HttpRequest request;
        request.method = "POST";
        EXPECT_TRUE(ParseTarget(target, request));
        // The body is a binary object despite this content type; only the answers are JSON on the
        // outside.
        request.headers["content-type"] = "application/json";
        if (!authorization.empty()) request.headers["authorization"] = authorization;
        request.body = Body(body);
        const auto answer = transport(request);
        return ReadAnswer(answer.status, answer.body);
    }

    GameAnswer Login(const std::string& user, const std::string& digest = "") {
        VarnObject body;
        body.PutUtfString("u", user);
        if (!digest.empty()) body.PutUtfString("p", digest);
        auto options = std::make_shared<VarnObject>();
        options->PutInt("cli1", 1);
        body.PutVarnObject("o", options);
        auto answer = Post("/game/login", body);
        // A refused log-in leaves id and token as they were, so an earlier session can go on being
        // used.
        if (answer.status == 200) {
            id = *answer.payload->GetUtfString("id");
            token = *answer.payload->GetUtfString("t");
        }
        return answer;
    }

    // The player is named in the query and proved by the token in the header. Both come from
    // public fields, which a test may overwrite to pose as someone else.
    GameAnswer Send(const std::string& command, const VarnObject& parameters = {}) {
        VarnObject body;
        body.PutUtfString("c", command);
        body.PutVarnObject("p", std::make_shared<VarnObject>(parameters));
        return Post("/game/client?userID=" + id, body, "Basic, " + token);
    }

    std::string id;
    std::string token;

private:
    Transport transport;
};

/// The state of one item in a list of states, or null.
inline const boost::json::object* FindState(const boost::json::value& list, std::string_view type,
                                            std::string_view id) {
    // The pointer returned goes into the list passed in, so keep that list in a variable if the
    // result is used beyond the same expression; a temporary such as answer.Json(key) dies with
    // it.
    for (const auto& item : list.as_array()) {
        const auto& ref = item.at("itemRef").as_object();
        if (ref.at("itemType").as_string() == type && ref.at("itemID").as_string() == id)
            return &item.as_object();
    }
    return nullptr;
}

}  // namespace corvel::standin::testing
