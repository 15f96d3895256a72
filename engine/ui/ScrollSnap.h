#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiRect.h"

namespace engine {

class FieldVisitor;

// A horizontal list of panels, one centred at a time, that snaps from panel
// to panel. The panels are the children of the content rect (by default the
// child "Content" of this node, whose rect is the viewport and clips them);
// panel i is centred i pages to the right of panel 0, a page being the
// viewport width plus panelSpacing. A drag moves the list with the pointer;
// on release it snaps to the nearest panel, or to the next one in the drag's
// direction once the drag covered swipeThreshold of a page. Between drags
// the list glides to the centred panel (snapSpeed: share of the remaining
// distance per second, in real time).
// onPanelCentered(new, old) is raised when the centred panel changes: at once
// for JumpToPanel, on release for a drag; not for a jump to the panel that is
// centred already. A drag cut short by switching the list off is dropped.
class ScrollSnap : public UiElement, public PointerHandler, public UiLayouter {
public:
    PointerHandler* AsPointerHandler() override { return this; }
    UiLayouter* AsLayouter() override { return this; }
    Ref<UiRect> content;
    float panelSpacing = 0.0f;  // canvas units
    float snapSpeed = 12.0f;
    float swipeThreshold = 0.15f;  // share of a page
    Event<int, int> onPanelCentered;

    void Fields(FieldVisitor& v);

    // Moves `panel` under the content as panel number `position` (clamped to
    // the end); later panels move one along. The centred index stays.
    void AddPanel(Node* panel, int position);
    // Centres panel `index` (clamped), gliding there or at once.
    void JumpToPanel(int index, bool instant = false);
    int CenteredPanel() const { return centred; }
    int PanelCount() const;
    Node* Panel(int index) const;
    // The list's position in pages (panel 0 centred at 0).
    float ScrollPosition() const { return scroll; }
    bool Dragging() const { return dragging; }

    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent&) override;
    void OnDrag(const PointerEvent&) override;
    void OnEndDrag(const PointerEvent&) override;
    void LayoutChildren(const UiPlacement& self) override;

private:
    void Centre(int index);
    float PagePixels() const;

    int centred = 0;
    float scroll = 0.0f;
    float dragStart = 0.0f;
    bool dragging = false;
};

}  // namespace engine
