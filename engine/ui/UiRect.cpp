/*
 * Turns anchors, pivot, offsets and local scale into a pixel rect on screen. PlacementOf climbs
 * the parent chain until it meets a canvas or runs out of nodes, then applies Place level by level
 * on the way back down, since a rect can only be worked out from its parent's. SetPosition runs
 * the same maths backwards to find the anchored position. Alongside this, the enable hooks and
 * SetOffScreen keep the shared set of parked nodes and the count of live rects in step.
 */
#include "engine/ui/UiRect.h"


#include "engine/assets/Reflection.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

struct Layout {
    glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
};

Layout LayoutOf(const UiRect* rect) {
    if (!rect) return {};
    return {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
}

// The point that anchoredPosition is measured from, in pixels.
glm::vec2 Reference(const Layout& l, const UiPlacement& parent) {
    // For a parent from 0 to 200 with anchors 0.25 and 0.75, the span is 50 to 150, and a pivot of
    // 0.5 puts the reference at 100.
    glm::vec2 spanMin = parent.min + parent.Size() * l.anchorMin;
    glm::vec2 spanMax = parent.min + parent.Size() * l.anchorMax;
    return spanMin + (spanMax - spanMin) * l.pivot;
}

// A disabled rect counts as none, so its node fills the parent.
const UiRect* RectOf(const Node& node) {
    const UiRect* r = node.GetComponent<UiRect>();
    return r && r->Enabled() ? r : nullptr;
}

}  // namespace

void UiRect::SetOffScreen(bool on) {
    if (offScreen == on) return;
    offScreen = on;
    // On a rect that is not live this only stores the flag; OnEnable parks the node later.
    NoteParked(on && IsActiveAndEnabled());
}

void UiRect::OnEnable() {
    parkedNodes.Reserve(++liveRects);
    if (offScreen) NoteParked(true);
}

void UiRect::OnDisable() {
    --liveRects;
    // The flag itself stays set, so enabling the rect again parks its node again.
    NoteParked(false);
}

void UiRect::NoteParked(bool on) const {
    if (on)
        parkedNodes.Insert(GetNode());
    else
        parkedNodes.Erase(GetNode());
}

void UiRect::Fields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("clipChildren", clipChildren);
}

UiPlacement UiRect::Place(const Node& node, const UiRect* rect, const UiPlacement& parent) {
    Layout l = LayoutOf(rect);
    glm::vec2 span = parent.Size() * (l.anchorMax - l.anchorMin);
    glm::vec2 size = span + l.sizeDelta * parent.scale;
    glm::vec2 pivotAt = Reference(l, parent) + l.anchoredPosition * parent.scale;
    glm::vec2 s(node.LocalScale().x, node.LocalScale().y);
    glm::vec2 scaled = size * s;
    // With pivotAt 100, size 60, pivot 0.5 and scale -1, a is 130 and b is 70, so the corners are
    // sorted below to keep min under max.
    glm::vec2 a = pivotAt - scaled * l.pivot, b = a + scaled;  // a negative scale mirrors
    UiPlacement out;
    out.min = glm::min(a, b);
    out.max = glm::max(a, b);
    out.scale = parent.scale * s;
    return out;
}

UiPlacement UiRect::PlacementOf(const Node* node) {
    if (!node) return {glm::vec2(0.0f), glm::vec2(float(Screen::Width()), float(Screen::Height())), glm::vec2(1.0f)};
    if (const Canvas* canvas = node->GetComponent<Canvas>()) return canvas->Placement();
    return Place(*node, RectOf(*node), PlacementOf(node->Parent()));
}

UiPlacement UiRect::ScreenRect() const { return PlacementOf(GetNode()); }

glm::vec2 UiRect::Position() const {
    UiPlacement p = ScreenRect();
    return p.min + p.Size() * pivot;
}

void UiRect::SetPosition(glm::vec2 screenPixels) { SetPosition(screenPixels, PlacementOf(GetNode()->Parent())); }

void UiRect::SetPosition(glm::vec2 screenPixels, const UiPlacement& parent) {
    glm::vec2 offset = screenPixels - Reference(LayoutOf(this), parent);
    // A parent scaled to zero on an axis has no usable inverse, so that axis gets offset 0 instead
    // of an infinity.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    anchoredPosition = {safeDiv(offset.x, parent.scale.x), safeDiv(offset.y, parent.scale.y)};
}

}  // namespace engine
