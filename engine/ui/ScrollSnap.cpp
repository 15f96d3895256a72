/*
 * Scrolls a row of panels and settles on one of them. The position `scroll` is counted in panels,
 * so 1.5 lies halfway between the second and third; `centred` is the panel it heads for. Drags
 * write scroll directly, OnFrame glides it towards centred when no drag is on, and LayoutChildren
 * turns it into rect positions.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

void ScrollSnap::Fields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("panelSpacing", panelSpacing);
    v.Field("snapSpeed", snapSpeed);
    v.Field("swipeThreshold", swipeThreshold);
}

void ScrollSnap::OnCreate() {
    if (UiRect* own = GetComponent<UiRect>()) own->clipChildren = true;
    // An authored content is kept; otherwise a child "Content" is found or made, and given a
    // stretched rect if it has none.
    if (content) return;
    Node* node = GetNode()->Find("Content");
    if (!node) node = GetScene().CreateNode("Content", GetNode());
    UiRect* rect = node->GetComponent<UiRect>();
    if (!rect) {
        rect = node->AddComponent<UiRect>();
        rect->Stretch();
    }
    content = rect;
}

void ScrollSnap::OnDisable() {
    // No release reaches a switched-off list: the drag is dropped, and the
    // list glides back to its centred panel once it is on again.
    dragging = false;
}

int ScrollSnap::PanelCount() const { return content ? content->GetNode()->ChildCount() : 0; }

Node* ScrollSnap::Panel(int index) const { return content ? content->GetNode()->GetChild(index) : nullptr; }

void ScrollSnap::AddPanel(Node* panel, int position) {
    if (!panel || !content) return;
    panel->SetParent(content->GetNode(), false);
    panel->SetSiblingIndex(std::max(position, 0));
}

void ScrollSnap::JumpToPanel(int index, bool instant) {
    int count = PanelCount();
    if (count == 0) return;
    dragging = false;
    Centre(std::clamp(index, 0, count - 1));
    // Without instant, scroll stays where it is and OnFrame glides it over.
    if (instant) scroll = float(centred);
}

void ScrollSnap::Centre(int index) {
    if (index == centred) return;
    int old = centred;
    // Stored before the event is raised, so listeners already see the new panel.
    centred = index;
    onPanelCentered.Raise(index, old);
}

float ScrollSnap::PagePixels() const {
    UiPlacement self = UiRect::PlacementOf(GetNode());
    return self.Size().x + panelSpacing * self.scale.x;
}

void ScrollSnap::OnFrame() {
    // Panels removed from the end: the last one left is centred instead.
    if (int count = PanelCount(); count > 0 && centred >= count) Centre(count - 1);
    if (dragging) return;
    float target = float(centred);
    // Capped at 1 so that a long frame lands on the target instead of overshooting. Unscaled time
    // keeps the glide going whatever the time scale.
    float t = std::clamp(snapSpeed * Time::UnscaledDeltaTime(), 0.0f, 1.0f);
    scroll += (target - scroll) * t;
    // Each step covers only a share of the distance left, so the last thousandth is closed by
    // hand.
    if (std::fabs(target - scroll) < 1e-3f) scroll = target;
}

void ScrollSnap::OnBeginDrag(const PointerEvent&) {
    dragging = true;
    dragStart = scroll;
}

void ScrollSnap::OnDrag(const PointerEvent& e) {
    if (!dragging) return;
    float page = PagePixels();
    if (page <= 0.0f) return;
    float last = float(std::max(PanelCount() - 1, 0));
    // Measured from the press position, not summed from deltas. With pages of 1000 pixels,
    // dragging 300 to the right from panel 2 gives 1.7.
    scroll = std::clamp(dragStart - (e.position.x - e.pressPosition.x) / page, 0.0f, last);
}

void ScrollSnap::OnEndDrag(const PointerEvent&) {
    if (!dragging) return;
    dragging = false;
    int count = PanelCount();
    if (count == 0) return;
    int from = int(std::lround(dragStart));
    float moved = scroll - dragStart;
    int target = int(std::lround(scroll));
    // A short swipe still turns the page: from 2 to 1.7 rounds back to 2, but with a threshold of
    // 0.2 the move of -0.3 goes on to panel 1. Longer drags go to the nearest panel.
    if (target == from && std::fabs(moved) >= swipeThreshold) target = from + (moved > 0.0f ? 1 : -1);
    Centre(std::clamp(target, 0, count - 1));
}

void ScrollSnap::LayoutChildren(const UiPlacement& self) {
    UiRect* c = content.Get();
    if (!c) return;
    // Rects are placed in canvas units, so the pixel width is divided by the scale: 1080 pixels at
    // scale 2 with a spacing of 20 makes a page of 560.
    float pageUnits = (self.scale.x != 0.0f ? self.Size().x / self.scale.x : 0.0f) + panelSpacing;
    c->Stretch();
    c->anchoredPosition.x = -scroll * pageUnits;
    int i = 0;
    for (Node* panel : c->GetNode()->Children()) {
        if (UiRect* r = panel->GetComponent<UiRect>()) {
            r->anchorMin.x = r->anchorMax.x = 0.5f;
            r->anchoredPosition.x = float(i) * pageUnits;
        }
        // Counted for panels without a UiRect too, so indices here agree with Panel and centred.
        ++i;
    }
}

}  // namespace engine
