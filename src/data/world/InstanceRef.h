#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"

namespace corvel {

CORVEL_ENUM(InstanceType, std::int32_t, None = 0, Solo = 1, Group = 2, Keystone = 3, Event = 4, Guild = 5)

/// Names one live instance to the game and chat servers: its kind and the server's id of it.
struct InstanceRef {
    InstanceType instanceType = InstanceType::None;
    std::optional<std::string> mongoID;

    InstanceRef() = default;
    InstanceRef(InstanceType type, std::optional<std::string> id)
        : instanceType(type), mongoID(std::move(id)) {}

    void Describe(engine::Fields& fields);

    /// Equal types and exactly equal ids; two missing ids are equal.
    bool operator==(const InstanceRef&) const = default;
    /// The type's number times the id's hash, wrapping in 32 bits.
    std::int32_t Hash() const;
    /// "[ Solo, 65a1 ]".
    std::string ToString() const;
};

}  // namespace corvel
