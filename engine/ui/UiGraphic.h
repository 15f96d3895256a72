#pragma once
#include <glm/glm.hpp>

#include "engine/draw2d/UiDrawList.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class FieldVisitor;

// Something drawn on a UI node: an Image or a Text. One graphic per node.
class UiGraphic : public UiElement {
public:
    UiGraphic* AsGraphic() override { return this; }
    glm::vec4 color{1.0f};
    // Hit by the pointer: blocks what lies below and counts as a control in
    // the pointer-over-control test.
    bool raycastTarget = true;

    // "color" and "raycastTarget"; Image and Text add theirs after these.
    void Fields(FieldVisitor& v);

    glm::vec4 Color() const { return color; }
    void SetColor(glm::vec4 c) { color = c; }
    // Multiplied into the colour when drawn; set by a button for its pressed look.
    glm::vec4 Tint() const { return tint; }
    void SetTint(glm::vec4 t) { tint = t; }

    // Writes this graphic's item for its node placed at `at`; false when
    // there is nothing to draw (the item is then reused).
    virtual bool FillItem(UiDrawItem& item, const UiPlacement& at) const = 0;

private:
    glm::vec4 tint{1.0f};
};

}  // namespace engine
