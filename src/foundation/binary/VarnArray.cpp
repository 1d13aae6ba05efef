/*
 * Gives checked access to the elements of a typed list. The typed getters go through
 * ElementOrNone, which separates a missing element from a bad index, and then ask the element for
 * the kind they need.
 */
#include "foundation/binary/VarnArray.h"

#include <stdexcept>

#include <fmt/format.h>

#include "foundation/binary/ObjectDumpFormatter.h"

namespace corvel {

const VarnDataWrapper& VarnArray::GetWrappedElementAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= data.size()) {
        throw std::out_of_range(
            fmt::format("Index {} is outside the VarnArray of {} element(s)", index, data.size()));
    }
    return data[static_cast<std::size_t>(index)];
}

const VarnDataWrapper* VarnArray::ElementOrNone(int index) const {
    // This test has to come before the cast: -1 would become a huge index and read as none instead
    // of throwing.
    if (index < 0) throw std::out_of_range(fmt::format("Index {} is outside the VarnArray", index));
    if (static_cast<std::size_t>(index) >= data.size()) return nullptr;
    return &data[static_cast<std::size_t>(index)];
}

std::optional<Bytes> VarnArray::GetByteArray(int index) const {
    const auto* element = ElementOrNone(index);
    const auto* bytes = element ? element->HeldAs<Bytes>(index) : nullptr;
    // The caller gets its own copy of the bytes.
    return bytes ? std::optional<Bytes>(*bytes) : std::nullopt;
}

std::shared_ptr<VarnObject> VarnArray::GetVarnObject(int index) const {
    const auto* element = ElementOrNone(index);
    const auto* object = element ? element->HeldAs<std::shared_ptr<VarnObject>>(index) : nullptr;
    // The pointer is copied, not the object, so changes made through it show in this array.
    return object ? *object : nullptr;
}

std::string VarnArray::ToString() const {
    return ObjectDumpFormatter::Dump(*this);
}

}  // namespace corvel
