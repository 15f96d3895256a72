#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/UiElement.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class FieldVisitor;

// The root of a screen-space UI: it covers the whole screen, and one canvas
// unit is ScaleFactor() pixels, chosen so that the reference resolution
// fills the screen along the matched side. Everything under the canvas node
// is UI; it is drawn in node order (a node before its children, children in
// order), so later nodes cover earlier ones. Canvases draw in ascending
// sortOrder, equal orders in the order they were enabled.
class Canvas : public UiElement {
public:
    Canvas* AsCanvas() override { return this; }
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height; values between blend the two
    // (geometrically, so 0.5 is the same compromise for wide and tall screens).
    float matchWidthOrHeight = 0.0f;
    int sortOrder = 0;

    void Fields(FieldVisitor& v);

    float ScaleFactor() const;
    // The whole screen at ScaleFactor pixels per unit.
    UiPlacement Placement() const;
    // The reference-resolution size the screen has in canvas units.
    glm::vec2 SizeInUnits() const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled canvases on active nodes, in draw order.
    static const std::vector<Canvas*>& All();

private:
    static inline std::vector<Canvas*> enabled;
};

}  // namespace engine
