/*
 * Turns pointer drags into a normalised scroll position, and that position into an offset of the
 * content. A drag changes only the position; the content moves at the next LayoutChildren, which
 * also measures the hidden height that later drags divide by. Until a layout has found content
 * taller than the viewport, drags do nothing.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
UiRect* RectAt(Node* node, const char* path) {
    Node* n = node ? node->Find(path) : nullptr;
    return n ? n->GetComponent<UiRect>() : nullptr;
}
}  // namespace

void ScrollView::Fields(FieldVisitor& v) {
    v.Field("viewport", viewport);
    v.Field("content", content);
    v.Field("stackContent", stackContent);
    v.Field("spacing", spacing);
}

void ScrollView::OnCreate() {
    if (!viewport) {
        UiRect* v = RectAt(GetNode(), "Viewport");
        viewport = v ? v : GetComponent<UiRect>();
    }
    if (!content && viewport) content = RectAt(viewport->GetNode(), "Content");
    if (viewport) viewport->clipChildren = true;
}

float ScrollView::VerticalNormalizedPosition() const { return hidden > 0.0f ? normalized : 1.0f; }

void ScrollView::SetVerticalNormalizedPosition(float position) {
    // NaN would pass through clamp unchanged, so it is caught first and reads as the top.
    normalized = std::isnan(position) ? 1.0f : std::clamp(position, 0.0f, 1.0f);
}

void ScrollView::OnBeginDrag(const PointerEvent&) { dragStart = VerticalNormalizedPosition(); }

void ScrollView::OnDrag(const PointerEvent& e) {
    if (hidden <= 0.0f || !content) return;
    // The content follows the finger: dragging up shows what lies further down.
    UiPlacement parent = UiRect::PlacementOf(content->GetNode()->Parent());
    // Pixels become the parent's units here: 100 pixels up at scale 2 is 50 units, which with 200
    // hidden lowers the position by 0.25.
    float moved = (e.position.y - e.pressPosition.y) / (parent.scale.y != 0.0f ? parent.scale.y : 1.0f);
    SetVerticalNormalizedPosition(dragStart - moved / hidden);
}

void ScrollView::LayoutChildren(const UiPlacement&) {
    UiRect* c = content.Get();
    UiRect* v = viewport.Get();
    if (!c || !v) return;
    Node* contentNode = c->GetNode();
    if (stackContent) {
        float y = 0.0f;
        bool first = true;
        for (Node* child : contentNode->Children()) {
            if (!child->ActiveSelf()) continue;
            UiRect* r = child->GetComponent<UiRect>();
            if (!r) continue;
            // Spacing goes between children only: heights 100 and 50 with spacing 10 sit at 0 and
            // -110, and the content becomes 160 high.
            if (!first) y += spacing;
            first = false;
            r->anchorMin.y = r->anchorMax.y = 1.0f;
            r->pivot.y = 1.0f;
            r->anchoredPosition.y = -y;
            y += r->sizeDelta.y * child->LocalScale().y;
        }
        c->sizeDelta.y = y;
    }
    c->anchorMin = {0.0f, 1.0f};
    c->anchorMax = {1.0f, 1.0f};
    c->pivot.y = 1.0f;
    c->sizeDelta.x = 0.0f;
    c->anchoredPosition.x = 0.0f;
    // Heights in the viewport's units, which are the content's.
    UiPlacement vp = UiRect::PlacementOf(v->GetNode());
    float viewHeight = vp.scale.y != 0.0f ? vp.Size().y / vp.scale.y : 0.0f;
    hidden = std::max(0.0f, c->sizeDelta.y * contentNode->LocalScale().y - viewHeight);
    // Position 1 leaves the content at the top edge; 0.25 with 200 hidden raises it by 150.
    c->anchoredPosition.y = (1.0f - normalized) * hidden;
}

}  // namespace engine
