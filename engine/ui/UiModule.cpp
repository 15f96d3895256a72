#include "engine/ui/UiModule.h"

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

struct Clip {
    bool on = false;
    glm::vec2 min{0.0f}, max{0.0f};
    bool Contains(glm::vec2 p) const { return !on || (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y); }
    bool Overlaps(const UiPlacement& r) const {
        return !on || (r.max.x > min.x && r.min.x < max.x && r.max.y > min.y && r.min.y < max.y);
    }
    Clip Within(const UiPlacement& r) const {
        Clip c;
        c.on = true;
        c.min = on ? glm::max(min, r.min) : r.min;
        c.max = on ? glm::min(max, r.max) : r.max;
        return c;
    }
};

// The UI parts of one node, found in one pass over its components.
struct Parts {
    UiRect* rect = nullptr;
    UiGraphic* graphic = nullptr;
    bool takesPointer = false;  // a live pointer handler, or a graphic hit by the pointer
};

Parts PartsOf(const Node& node) {
    Parts p;
    for (const auto& owned : node.Components()) {
        Component* c = owned.get();
        if (c->IsDestroying() || !c->Enabled()) continue;
        if (!p.rect)
            if (auto* r = dynamic_cast<UiRect*>(c)) p.rect = r;
        if (!p.graphic)
            if (auto* g = dynamic_cast<UiGraphic*>(c)) p.graphic = g;
        if (dynamic_cast<PointerHandler*>(c)) p.takesPointer = true;
    }
    if (p.graphic && p.graphic->raycastTarget) p.takesPointer = true;
    return p;
}

bool IsCanvasRoot(const Node& node) {
    const Canvas* c = node.GetComponent<Canvas>();
    return c && c->Enabled();
}

// Depth first in draw order; visit(node, parts, placement, clip).
template <class F>
void Walk(Node* node, const UiPlacement& at, const Clip& clip, F& visit) {
    Parts parts = PartsOf(*node);
    visit(*node, parts, at, clip);
    for (const auto& owned : node->Components())
        if (auto* layouter = dynamic_cast<UiLayouter*>(owned.get()); layouter && owned->Enabled() && !owned->IsDestroying())
            layouter->LayoutChildren(at);
    Clip inner = parts.rect && parts.rect->clipChildren ? clip.Within(at) : clip;
    for (Node* child : node->Children()) {
        if (!child->ActiveInHierarchy() || child->IsDestroying() || IsCanvasRoot(*child)) continue;
        const UiRect* rect = child->GetComponent<UiRect>();
        Walk(child, UiRect::Place(*child, rect && rect->Enabled() ? rect : nullptr, at), inner, visit);
    }
}

template <class F>
void WalkCanvases(F&& visit) {
    for (Canvas* canvas : Canvas::All()) {
        Node* root = canvas->GetNode();
        if (!root->ActiveInHierarchy()) continue;
        Walk(root, canvas->Placement(), Clip{}, visit);
    }
}

PointerHandler* HandlerOf(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

// The first press and drag handlers from `node` up.
void HandlersFrom(Node* node, Ref<Component>& press, Ref<Component>& drag) {
    press.Reset();
    drag.Reset();
    for (Node* n = node; n; n = n->Parent()) {
        for (const auto& owned : n->Components()) {
            Component* c = owned.get();
            if (!c->IsActiveAndEnabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c);
            if (!h) continue;
            if (!press && h->HandlesPress()) press = c;
            if (!drag && h->HandlesDrag()) drag = c;
        }
        if (IsCanvasRoot(*n)) break;
    }
}

}  // namespace

UiModule::UiModule(App& app) {
    inputPhase = app.OnPhase(FramePhase::Input, [this] { DispatchPointer(); });
    cameraPhase = app.OnPhase(FramePhase::Camera, [] { BuildDrawList(UiDrawList::Current()); });
}

UiModule::~UiModule() { UiDrawList::Current().Clear(); }

Node* UiModule::ControlAt(glm::vec2 p) {
    Node* top = nullptr;
    WalkCanvases([&](Node& node, const Parts& parts, const UiPlacement& at, const Clip& clip) {
        if (parts.takesPointer && at.Contains(p) && clip.Contains(p)) top = &node;
    });
    return top;
}

bool UiModule::IsPointOverControl(glm::vec2 p) { return ControlAt(p) != nullptr; }

bool UiModule::IsPointerOverControl() { return IsPointOverControl(Input::PointerPosition()); }

void UiModule::BuildDrawList(UiDrawList& list) {
    size_t count = 0;
    WalkCanvases([&](Node&, const Parts& parts, const UiPlacement& at, const Clip& clip) {
        UiGraphic* g = parts.graphic;
        if (!g || !clip.Overlaps(at)) return;
        if (g->Color().w * g->Tint().w <= 0.0f) return;
        if (count == list.items.size()) list.items.emplace_back();
        UiDrawItem& item = list.items[count];
        if (!g->FillItem(item, at)) return;
        ++count;
        item.clip = clip.on;
        item.clipMin = clip.min;
        item.clipMax = clip.max;
    });
    list.items.resize(count);
}

PointerEvent UiModule::MakeEvent(glm::vec2 at) const { return {at, pressAt, at - lastAt}; }

void UiModule::DispatchPointer() {
    glm::vec2 at = Input::PointerPosition();
    if (pressing && Input::PointerUp()) Release(at);
    if (Input::PointerDown()) {
        Press(Input::PointerDownPosition());
        if (Input::PointerHeld())
            Move(at);
        else
            Release(at);
    } else if (pressing) {
        if (!Input::PointerHeld())
            Release(at);
        else if (at != lastAt)
            Move(at);
    }
}

void UiModule::Press(glm::vec2 at) {
    HandlersFrom(ControlAt(at), pressTarget, dragTarget);
    pressing = true;
    dragging = false;
    pressAt = lastAt = at;
    clickable = bool(pressTarget);
    if (PointerHandler* h = HandlerOf(pressTarget)) h->OnPointerDown(MakeEvent(at));
    if (PointerHandler* d = HandlerOf(dragTarget); d && d->DragsImmediately()) BeginDrag(at);
}

void UiModule::BeginDrag(glm::vec2 at) {
    dragging = true;
    if (pressTarget && pressTarget != dragTarget) {
        // The drag takes the pointer away from the press: it ends here, without a click.
        if (PointerHandler* h = HandlerOf(pressTarget)) h->OnPointerUp(MakeEvent(at));
        pressTarget.Reset();
        clickable = false;
    }
    if (PointerHandler* d = HandlerOf(dragTarget)) {
        d->OnBeginDrag(MakeEvent(at));
        d->OnDrag(MakeEvent(at));
    }
}

void UiModule::Move(glm::vec2 at) {
    if (!dragging && dragTarget && glm::length(at - pressAt) >= dragThreshold) {
        BeginDrag(at);
    } else if (dragging) {
        if (PointerHandler* d = HandlerOf(dragTarget)) d->OnDrag(MakeEvent(at));
    }
    lastAt = at;
}

void UiModule::Release(glm::vec2 at) {
    PointerEvent e = MakeEvent(at);
    if (PointerHandler* h = HandlerOf(pressTarget)) {
        h->OnPointerUp(e);
        if (clickable) {
            Ref<Component> pressUnder, dragUnder;
            HandlersFrom(ControlAt(at), pressUnder, dragUnder);
            if (pressUnder == pressTarget) h->OnPointerClick(e);
        }
    }
    if (dragging)
        if (PointerHandler* d = HandlerOf(dragTarget)) d->OnEndDrag(e);
    pressing = dragging = clickable = false;
    pressTarget.Reset();
    dragTarget.Reset();
}

}  // namespace engine
