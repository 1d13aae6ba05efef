/*
 * Lists an instance reference's fields and builds its hash and display text.
 */
#include "data/world/InstanceRef.h"

#include <fmt/format.h>

#include "data/items/ItemContentRef.h"

namespace corvel {

void InstanceRef::Describe(engine::Fields& fields) {
    fields("instanceType", instanceType);
    fields("mongoID", mongoID);
}

std::int32_t InstanceRef::Hash() const {
    // The hash is 0 when the id is missing or the type is None, so all such references collide.
    const auto idHash = mongoID ? TextHash(*mongoID) : 0u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(instanceType) * idHash);
}

std::string InstanceRef::ToString() const {
    return fmt::format("[ {}, {} ]", engine::EnumName(instanceType), mongoID.value_or(std::string()));
}

}  // namespace corvel
