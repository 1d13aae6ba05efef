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

/// A dashed quadratic curve from (x0, y0) through the control (cx, cy) to (x1, y1), as one path of
/// separate dashes `dash` long and `gap` apart, each drawn with `style` (stroke attributes). The image
/// library's own dashing reads uninitialised memory on some curves, so the dashes are cut here.
std::string DashedCurve(float x0, float y0, float cx, float cy, float x1, float y1, float dash, float gap,
                        std::string_view style);

/// Replaces each `{{name}}` in `text` by its value; a name with no value is an error naming `what`.
std::string Substitute(std::string_view text, const std::map<std::string, std::string>& values,
                       std::string_view what);

}  // namespace corvel::pack
