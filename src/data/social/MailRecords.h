#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// A section of a mail body; travels by name.
CORVEL_ENUM(MailType, std::int32_t, Image = 0, Text = 1)

/// A mail as the server lists it; each kind travels tagged.
class MailData {
public:
    virtual ~MailData() = default;
    virtual void Describe(engine::Fields& fields);

    std::string _id;
    /// The recipient.
    std::string charID;
    DateTime dateAdded;
    std::string title;
    std::string message;
    bool claimed = false;
    bool viewed = false;
};

/// A mail with items to claim.
class MailDataItems final : public MailData {
public:
    void Describe(engine::Fields& fields) override;

    std::vector<ItemQtyRef> items;
};

/// An invitation to a guild.
class MailDataGuild final : public MailData {
public:
    void Describe(engine::Fields& fields) override;

    /// The inviting guild.
    std::string guildID;
};

/// One section of a mail body.
class MailMessageInfo final {
public:
    void Describe(engine::Fields& fields);
    using Type = MailType;

    MailType type = MailType::Text;
    std::string text;
};

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::MailData> {
    static std::string Tag(const corvel::MailData& value);
    static std::shared_ptr<corvel::MailData> Make(std::string_view tag);
};
