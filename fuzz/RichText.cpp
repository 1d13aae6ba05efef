// Rich text from a server or a player, read and set in a box: nothing may crash, hang or lose text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/FontSet.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvel::engine;
    static const auto fonts = FontSet::LoadDefault();
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const auto parsed = RichText::Parse(input);
    for (const auto& run : parsed.runs) {
        if (run.link >= int(parsed.links.size())) std::abort();
    }
    // Escaped text reads back as itself, whatever it holds.
    if (RichText::Parse(RichText::Escape(input)).PlainText() != input) std::abort();

    TextStyle style;
    style.fonts = fonts;
    style.autoSize = size % 2 == 0;
    TextLayout layout;
    layout.Build(parsed, style, {240, 120});
    layout.LinkAt({10, 10});
    return 0;
}
