#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/NodeSet.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class FieldVisitor;

class Node;

// The rectangle of a UI node inside its parent's rectangle, in canvas units.
// The anchors are fractions of the parent rect (min and max corner); the
// rect's size is the anchor span plus `sizeDelta` (with both anchors equal,
// sizeDelta is simply the size); `pivot` is the point of the rect, as a
// fraction of its size, that sits at the anchor reference point plus
// `anchoredPosition`. The node's local scale (x, y) scales the rect and
// everything under it about the pivot. A UI node without a UiRect fills its
// parent (anchors 0..1, no offsets).
class UiRect : public UiElement {
public:
    UiRect* AsRect() override { return this; }
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // Children are drawn and hit only inside this rect (scroll viewports).
    bool clipChildren = false;

    // Authored fields (content name "UiRect").
    void Fields(FieldVisitor& v);

    // Marked by code that knows this rect stands wholly off screen for now
    // (an overlay whose creature is away): the UI walk leaves it and
    // everything under it out of the draw list and the hit tests, as it would
    // an inactive node, without the cost of switching the node off and on.
    // While the rect is enabled on an active node, its node is also kept in a
    // set of parked nodes, so that the walk passes over a crowd of parked
    // overlays by their addresses alone, without reading the nodes (see Parked).
    bool OffScreen() const { return offScreen; }
    void SetOffScreen(bool on);
    // Whether `node` carries a live rect marked off screen. A node leaves the
    // set when its rect goes (a node destroyed disables its components
    // first), so a new node at the address of a parked one is not taken for it.
    static bool Parked(const Node* node) { return parkedNodes.Contains(node); }
    // Asks the memory for the part of the set Parked reads, a while before.
    static void PrefetchParked(const Node* node) { parkedNodes.Prefetch(node); }

    // Keep the table in step (final: a hook never calls its base version).
    void OnEnable() final;
    void OnDisable() final;

    // Getter and setter pair for tweens.
    glm::vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 p) { anchoredPosition = p; }
    // Anchors and size in one call, e.g. Stretch() fills the parent.
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void Stretch() {
        SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
        sizeDelta = glm::vec2(0.0f);
        anchoredPosition = glm::vec2(0.0f);
    }

    // The rect on screen now, in pixels (computed from the parents up).
    UiPlacement ScreenRect() const;
    // The pivot in screen pixels. Setting it moves the rect (through its
    // anchored position) so that the pivot lands on that pixel.
    glm::vec2 Position() const;
    void SetPosition(glm::vec2 screenPixels);
    // The same, inside a parent placement already known (the layout walk's).
    void SetPosition(glm::vec2 screenPixels, const UiPlacement& parent);

    // Layout maths. The placement of `node` (with its rect, or none) inside its parent's placement.
    static UiPlacement Place(const Node& node, const UiRect* rect, const UiPlacement& parent);
    // The placement of any node: its canvas, or the whole screen at scale 1
    // when it is not under a canvas, then down the parent chain.
    static UiPlacement PlacementOf(const Node* node);

private:
    // Puts this rect's node into the set of parked nodes, or takes it out.
    void NoteParked(bool on) const;

    // The nodes of live rects marked off screen; room is set aside for every
    // live rect whenever one goes live, so parking one never allocates.
    static inline NodeSet parkedNodes;
    static inline size_t liveRects = 0;

    bool offScreen = false;
};

}  // namespace engine
