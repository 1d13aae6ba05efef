// Feeds arbitrary bytes to the decoder of the binary format. A message either decodes or fails with
// one of the format's errors; one that decodes can be dumped, and once encoded it decodes and encodes
// to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "foundation/binary/VarnCodecError.h"
#include "foundation/binary/VarnObject.h"

namespace {

bool IsUnknownTypeId(const std::runtime_error& error) {
    return std::string_view(error.what()).starts_with("Unknow VarnObjectDataType ID: ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvel;
    VarnObject object;
    try {
        object = VarnObject::FromByteArray(Bytes(data, data + size));
    } catch (const VarnCodecError&) {
        return 0;
    } catch (const ByteArrayRangeError&) {
        return 0;
    } catch (const std::runtime_error& error) {
        if (!IsUnknownTypeId(error)) throw;
        return 0;
    }

    (void)object.ToString();

    Bytes encoded;
    try {
        encoded = object.ToBinary().TakeBytes();
    } catch (const std::length_error&) {
        return 0;  // the reader takes texts of up to 65,535 bytes, the writer only up to 32,767
    }
    const Bytes again = VarnObject::FromByteArray(encoded).ToBinary().TakeBytes();
    if (again != encoded) __builtin_trap();
    return 0;
}
