/*
 * Builds the error of a failed typed read, naming the place by index when that is zero or more and
 * by quoted key otherwise, with the wanted and the held kind.
 */
#include "foundation/binary/VarnDataWrapper.h"

#include <fmt/format.h>

#include "foundation/binary/VarnCodecError.h"

namespace corvel {

void VarnDataWrapper::ThrowCast(VarnDataType wanted, VarnPlace place) const {
    const std::string what =
        place.index >= 0 ? fmt::format("element {}", place.index) : fmt::format("'{}'", place.key);
    throw VarnCastError(fmt::format("Cannot read {} as {}: it holds {}", what, engine::EnumName(wanted),
                                    engine::EnumName(HeldType())));
}

}  // namespace corvel
