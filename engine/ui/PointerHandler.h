#pragma once
#include <glm/glm.hpp>

#include "engine/ui/UiPlacement.h"

namespace engine {

struct PointerEvent {
    glm::vec2 position{0.0f};       // pixels, origin bottom left
    glm::vec2 pressPosition{0.0f};  // where this press started
    glm::vec2 delta{0.0f};          // movement since the previous event of this press
};

// Implemented by UI components that take pointer input (mixed into a
// UiElement, which returns it from AsPointerHandler). The UI module finds, under the pointer, the top-most node that
// takes pointer input, then walks up from it: the first handler with
// HandlesPress gets down / up / click, the first with HandlesDrag gets the
// drag. A drag starts once the pointer has moved past the drag threshold
// (at once for DragsImmediately); when the drag goes to another handler than
// the press, the press ends there (OnPointerUp) and no click follows.
// Every call comes in FramePhase::Input, after the input poll.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool DragsImmediately() const { return false; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Released over the same handler that took the press, with no drag taking it away.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

// Implemented by UI components that place their node's children (scroll
// views, scroll-snap lists; one per node, returned from AsLayouter). Called
// by the UI walk on the node before its children are placed.
class UiLayouter {
public:
    virtual ~UiLayouter() = default;
    virtual void LayoutChildren(const UiPlacement& self) = 0;
};

}  // namespace engine
