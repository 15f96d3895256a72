/*
 * Passes the colour and pointer flag that graphics share to a visitor.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/assets/Reflection.h"

namespace engine {

void UiGraphic::Fields(FieldVisitor& v) {
    v.Colour("color", color);
    v.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
