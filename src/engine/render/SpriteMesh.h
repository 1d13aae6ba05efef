#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Rect.h"

namespace corvel::engine {

class Sprite;

/// The quads that show a sprite over a local rectangle, added to the draw list's current item (whose
/// texture should be the sprite's, or a material's variant of it).
namespace SpriteMesh {

/// The whole sprite stretched over the rectangle.
void Simple(DrawList& list, const ScreenProjection& projection, const Sprite& sprite, const Rect& local,
            const Color& color);

/// Nine slices: corners keep their size (border pixels times unitsPerPixel), edges stretch along one axis,
/// the centre along both (or is left out). Borders wider than the rectangle shrink in proportion.
void Sliced(DrawList& list, const ScreenProjection& projection, const Sprite& sprite, const Rect& local,
            const Color& color, float unitsPerPixel, bool fillCentre = true);

/// The left part of the sprite, amount (0..1) of its width, over the same part of the rectangle.
void FilledHorizontally(DrawList& list, const ScreenProjection& projection, const Sprite& sprite,
                        const Rect& local, const Color& color, float amount);

}  // namespace SpriteMesh

}  // namespace corvel::engine
