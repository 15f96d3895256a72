#pragma once
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiRect.h"

namespace engine {

class FieldVisitor;

// A vertical scroll view: the content rect moves inside the viewport rect
// (which clips it) when the pointer drags it. The position is kept as the
// normalised vertical position, 1 at the top and 0 at the bottom, so it holds
// while the content grows (a list scrolled to the bottom stays there).
// Content shorter than the viewport sits at the top and reads 1.
// The view lays its content out from the top: the content is anchored to
// the viewport's top edge, full width. With stackContent its active children
// are also stacked top to bottom, `spacing` apart, and the content's height
// fits them (each child keeps its own height and horizontal layout).
// By default the viewport is the child "Viewport" (else this node) and the
// content the viewport's child "Content".
class ScrollView : public UiElement, public PointerHandler, public UiLayouter {
public:
    PointerHandler* AsPointerHandler() override { return this; }
    UiLayouter* AsLayouter() override { return this; }
    Ref<UiRect> viewport;
    Ref<UiRect> content;
    bool stackContent = false;
    float spacing = 0.0f;  // canvas units

    void Fields(FieldVisitor& v);

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    void OnCreate() override;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent&) override;
    void OnDrag(const PointerEvent&) override;
    void LayoutChildren(const UiPlacement& self) override;

private:
    float normalized = 1.0f;
    float dragStart = 1.0f;
    float hidden = 0.0f;  // content height beyond the viewport at the last layout, content units
};

}  // namespace engine
