// Feeds arbitrary bytes to the reading of JSON values inside binary objects. The first byte chooses
// what the rest is: a zlib stream as it would arrive packed, or a JSON text to store, send and read
// back, which must come back as it went, in well-formed UTF-8.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <boost/json.hpp>

#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/binary/Zip.h"
#include "foundation/util/Utf8.h"

namespace {

void Parse(const std::string& json) {
    boost::system::error_code error;
    const boost::json::value value = boost::json::parse(json, error);
    if (!error) (void)boost::json::serialize(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvel;
    if (size == 0) return 0;
    const bool packed = data[0] % 2 == 0;
    ++data;
    --size;

    VarnObject object;
    std::optional<std::string> json;
    if (packed) {
        object.PutByteArray("js02", Bytes(data, data + size));
        try {
            json = VarnObjectExtensions::GetJsonText(object, "js02");
        } catch (const ZipError&) {
            return 0;
        }
    } else {
        const std::string text(reinterpret_cast<const char*>(data), size);
        VarnObjectExtensions::PutJsonText(object, "js04", text);
        try {
            object = VarnObject::FromByteArray(object.ToBinary().Bytes());
        } catch (const std::length_error&) {
            return 0;  // a plain text longer than the writer takes
        }
        json = VarnObjectExtensions::GetJsonText(object, "js04");
        if (json != SanitizeUtf8(text)) __builtin_trap();
    }
    if (json) Parse(*json);
    return 0;
}
