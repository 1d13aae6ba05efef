/*
 * Reads the highlight image as an optional field, after the fields of Button itself.
 */
#include "battle_view/hud/DiscardButton.h"

#include "engine/scene/Fields.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {

void DiscardButton::Describe(engine::Fields& fields) {
    Button::Describe(fields);
    fields.Optional("OverDiscardImage", overDiscardImage);
}

}  // namespace corvel
