/*
 * Fits a rectangle to its parent's edges, whatever size the parent has.
 */
#include "ui/stacks/UIStack.h"

namespace corvel {

void StretchOverParent(engine::RectTransform& rect) {
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
}

}  // namespace corvel
