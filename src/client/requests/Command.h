#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "engine/core/Event.h"
#include "engine/scene/Fields.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"

namespace corvel {

/// The request of a Command: it raises OnAnswer with what the answer holds under the command's answer key.
template <class Answer>
class CommandRequest final : public ClientRequestWithResponseHandler {
public:
    CommandRequest(std::string_view command, std::shared_ptr<VarnObject> parameters,
                   std::string_view answerKey)
        : ClientRequestWithResponseHandler(std::string(command), std::move(parameters)),
          answerKey(answerKey) {}

    engine::Event<const Answer&> OnAnswer;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override {
        OnAnswer.Raise(VarnObjectExtensions::GetDeserializedObject<Answer>(payload, answerKey));
    }

private:
    std::string_view answerKey;
};

/// A game command whose answer is a record, or a list of records, under one key, declared in one statement
/// beside its record: the command's name, the keys of its parameters in order, the answer's key.
///
///     inline constexpr Command<std::vector<Notice>, std::string> GET_NOTICES{"ntc_lst", {"townID"},
///     "notices"};
///
/// Text and whole numbers travel as they are, anything else as a record's JSON. This header brings what a
/// record beside its command needs (Fields, vector). A window sends it with
/// UIAssetRoot::Send, a list with Rows::Load; the answer's key and the stand-in's must agree.
template <class Answer, class... Params>
struct Command {
    std::string_view name;
    std::array<std::string_view, sizeof...(Params)> parameterKeys;
    std::string_view answerKey;

    /// A request of the command with these parameters, not sent yet.
    std::shared_ptr<CommandRequest<Answer>> Request(std::type_identity_t<Params>... params) const {
        auto parameters = std::make_shared<VarnObject>();
        std::size_t index = 0;
        (Put(*parameters, parameterKeys[index++], params), ...);
        return std::make_shared<CommandRequest<Answer>>(name, std::move(parameters), answerKey);
    }

private:
    template <class T>
    static void Put(VarnObject& parameters, std::string_view key, const T& value) {
        if constexpr (std::is_same_v<T, std::string>)
            parameters.PutUtfString(key, value);
        else if constexpr (std::is_same_v<T, bool>)
            parameters.PutBool(key, value);
        else if constexpr (std::is_integral_v<T> &&
                           std::in_range<std::int32_t>(std::numeric_limits<T>::max()))
            parameters.PutInt(key, static_cast<std::int32_t>(value));
        else if constexpr (std::is_integral_v<T>) {
            static_assert(std::in_range<std::int64_t>(std::numeric_limits<T>::max()),
                          "a number past 64 bits");
            parameters.PutLong(key, static_cast<std::int64_t>(value));
        } else
            VarnObjectExtensions::PutSerializedObject(parameters, key, value);
    }
};

}  // namespace corvel
