#pragma once

#include "Image.h"

#include <map>
#include <string>
#include <string_view>

namespace corvel::pack {

/// Rasterises SVG text to exactly `width` x `height` pixels with the image library's reader, which
/// understands paths, gradients and opacity but no text, filters or masks. `what` names the source
/// in errors.
Image RasteriseSvg(std::string_view svg, int width, int height, std::string_view what);

/// Replaces each `{{name}}` in `text` by its value; a name with no value is an error naming `what`.
std::string Substitute(std::string_view text, const std::map<std::string, std::string>& values,
                       std::string_view what);

}  // namespace corvel::pack
