#include "foundation/binary/VarnDataWrapper.h"

#include <fmt/format.h>

#include "foundation/binary/VarnCodecError.h"

namespace corvel {

bool VarnDataWrapper::IsNull() const {
    return std::visit(
        []<class T>(const T& value) {
            if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<T, std::shared_ptr<VarnArray>> ||
                                 std::is_same_v<T, std::shared_ptr<VarnObject>>) {
                return value == nullptr;
            } else {
                return false;
            }
        },
        data);
}

void VarnDataWrapper::ThrowCast(VarnDataType wanted, VarnPlace place) const {
    const std::string what =
        place.index >= 0 ? fmt::format("element {}", place.index) : fmt::format("'{}'", place.key);
    throw VarnCastError(fmt::format("Cannot read {} as {}: it holds {}", what, engine::EnumName(wanted),
                                    engine::EnumName(HeldType())));
}

}  // namespace corvel
