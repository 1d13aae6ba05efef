/*
 * Declares the links that name a place or page by a single id, and the tag mapping that tells them
 * apart. Code holds a link through the base class and reaches the kind's own fields through the
 * virtual Describe.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Fields.h"

namespace corvel {

/// Where a button or a quest link takes the player; each kind travels tagged with its class name.
class DeepLinkInstructionData {
public:
    virtual ~DeepLinkInstructionData() = default;
    // Empty rather than pure, so the base can be created and a kind without fields needs no
    // override. The kinds below do not call it.
    virtual void Describe(engine::Fields& fields) {}
};

class TownDeepLinkInstructionData final : public DeepLinkInstructionData {
public:
    void Describe(engine::Fields& fields) override;
    std::string townID;
};

class TerritoryDeepLinkInstructionData final : public DeepLinkInstructionData {
public:
    void Describe(engine::Fields& fields) override;
    std::string territoryID;
};

class InstanceDeepLinkInstructionData final : public DeepLinkInstructionData {
public:
    void Describe(engine::Fields& fields) override;
    /// A solo instance's content id.
    std::string instanceID;
};

class GoToPageDeepLinkInstructionData final : public DeepLinkInstructionData {
public:
    void Describe(engine::Fields& fields) override;
    std::string pageID;
};

class NPCDeepLinkInstructionData final : public DeepLinkInstructionData {
public:
    void Describe(engine::Fields& fields) override;
    std::string npcID;
};

}  // namespace corvel

// This specialization must be declared before any code uses the tags of this base, or the general
// template would be instantiated instead.
template <>
struct corvel::engine::PolymorphicTags<corvel::DeepLinkInstructionData> {
    static std::string Tag(const corvel::DeepLinkInstructionData& link);
    static std::shared_ptr<corvel::DeepLinkInstructionData> Make(std::string_view tag);
};
