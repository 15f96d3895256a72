#include "engine/ui/UiModule.h"

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/WorldAnchor.h"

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
    UiLayouter* layouter = nullptr;
    WorldAnchor* anchor = nullptr;
    bool canvas = false;
    bool takesPointer = false;  // a live pointer handler, or a graphic hit by the pointer
};

// What a UI element is, found once per element with its As... calls.
enum Role : uint8_t { kRect = 1, kGraphic = 2, kLayouter = 4, kCanvas = 8, kHandler = 16, kAnchor = 32 };

uint8_t RolesOf(UiElement* e) {
    return uint8_t((e->AsRect() ? kRect : 0) | (e->AsGraphic() ? kGraphic : 0) | (e->AsLayouter() ? kLayouter : 0) |
                   (e->AsCanvas() ? kCanvas : 0) | (e->AsPointerHandler() ? kHandler : 0) |
                   (e->AsWorldAnchor() ? kAnchor : 0));
}

// The UI elements of each node and their roles, indexed by the node's object
// slot, so that a frame sorts components without a cast or a virtual call
// each. An entry is rebuilt when its node's component list changed: another
// node in the slot, another count, or another last component (components
// are only ever appended or removed).
struct NodeElements {
    static constexpr int kMax = 4;
    uint32_t generation = 0;
    uint32_t componentCount = 0;
    ObjectHandle last;
    UiElement* elements[kMax] = {};
    uint8_t roles[kMax] = {};
    uint8_t count = 0;
    bool overflow = false;  // more UI elements than kMax: scan the node
};

std::vector<NodeElements>& ElementCache() {
    static std::vector<NodeElements> cache;
    return cache;
}

void AddPart(Parts& p, UiElement* e, uint8_t roles) {
    if (!e->Enabled() || e->IsDestroying()) return;
    if ((roles & kRect) && !p.rect) p.rect = static_cast<UiRect*>(e);
    if ((roles & kGraphic) && !p.graphic) p.graphic = static_cast<UiGraphic*>(e);
    if ((roles & kLayouter) && !p.layouter) p.layouter = e->AsLayouter();
    if ((roles & kAnchor) && !p.anchor) p.anchor = static_cast<WorldAnchor*>(e);
    if (roles & kCanvas) p.canvas = true;
    if (roles & kHandler) p.takesPointer = true;
}

Parts PartsOf(const Node& node) {
    const auto& components = node.Components();
    ObjectHandle handle = node.Handle();
    ObjectHandle last = components.empty() ? ObjectHandle{} : components.back()->Handle();
    std::vector<NodeElements>& cache = ElementCache();
    if (handle.index >= cache.size()) cache.resize(size_t(handle.index) + 1);
    NodeElements& entry = cache[handle.index];
    if (entry.generation != handle.generation || entry.componentCount != components.size() || !(entry.last == last)) {
        entry = NodeElements{};
        entry.generation = handle.generation;
        entry.componentCount = uint32_t(components.size());
        entry.last = last;
        for (const auto& owned : components)
            if (auto* e = dynamic_cast<UiElement*>(owned.get())) {
                if (entry.count == NodeElements::kMax) {
                    entry.overflow = true;
                    break;
                }
                entry.roles[entry.count] = RolesOf(e);
                entry.elements[entry.count++] = e;
            }
    }
    Parts p;
    if (entry.overflow) {
        for (const auto& owned : components)
            if (auto* e = dynamic_cast<UiElement*>(owned.get())) AddPart(p, e, RolesOf(e));
    } else {
        for (int i = 0; i < entry.count; ++i) AddPart(p, entry.elements[i], entry.roles[i]);
    }
    if (p.graphic && p.graphic->raycastTarget) p.takesPointer = true;
    return p;
}

// Depth first in draw order; visit(node, parts, placement, clip). Nested
// canvases are skipped: they draw in their own pass.
template <class F>
void Walk(Node& node, const Parts& parts, const UiPlacement& at, const Clip& clip, F& visit) {
    visit(node, parts, at, clip);
    if (parts.layouter) parts.layouter->LayoutChildren(at);
    Clip inner = parts.rect && parts.rect->clipChildren ? clip.Within(at) : clip;
    // A crowd's overlays are children of one node, each far from the others
    // in memory, and most of them parked: the parked ones are known by their
    // addresses alone (UiRect::Parked), so the walk reads only the nodes of
    // the others. It asks for a child's entry in the parked set some places
    // ahead, and for the node of one found not parked a few later. Written
    // out here: behind a helper the optimiser drops the requests.
    constexpr size_t kParkedAhead = 16, kNodeAhead = 8;
    const std::vector<Node*>& children = node.Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (i + kParkedAhead < children.size()) UiRect::PrefetchParked(children[i + kParkedAhead]);
        if (i + kNodeAhead < children.size() && !UiRect::Parked(children[i + kNodeAhead]))
            __builtin_prefetch(children[i + kNodeAhead]);
        Node* child = children[i];
        if (UiRect::Parked(child) || !child->ActiveInHierarchy() || child->IsDestroying()) continue;
        Parts childParts = PartsOf(*child);
        if (childParts.canvas || (childParts.rect && childParts.rect->OffScreen())) continue;
        if (childParts.anchor && childParts.rect && !childParts.anchor->Place(*childParts.rect, at)) continue;
        Walk(*child, childParts, UiRect::Place(*child, childParts.rect, at), inner, visit);
    }
}

template <class F>
void WalkCanvases(F&& visit) {
    for (Canvas* canvas : Canvas::All()) {
        Node* root = canvas->GetNode();
        if (!root->ActiveInHierarchy()) continue;
        Walk(*root, PartsOf(*root), canvas->Placement(), Clip{}, visit);
    }
}

// The controls that take the pointer, as last drawn, in draw order.
struct HitEntry {
    Ref<Node> node;
    UiPlacement at;
    Clip clip;
};
std::vector<HitEntry>& HitList() {
    static std::vector<HitEntry> list;
    return list;
}

bool IsCanvasRoot(Node& node) {
    for (const auto& owned : node.Components())
        if (auto* e = dynamic_cast<UiElement*>(owned.get()); e && e->AsCanvas() && owned->Enabled()) return true;
    return false;
}

PointerHandler* HandlerOf(const Ref<Component>& ref) {
    auto* e = static_cast<UiElement*>(ref.Get());  // only UI elements are stored
    return e && e->IsActiveAndEnabled() ? e->AsPointerHandler() : nullptr;
}

// The first press and drag handlers from `node` up.
void HandlersFrom(Node* node, Ref<Component>& press, Ref<Component>& drag) {
    press.Reset();
    drag.Reset();
    for (Node* n = node; n; n = n->Parent()) {
        for (const auto& owned : n->Components()) {
            auto* e = dynamic_cast<UiElement*>(owned.get());
            if (!e || !e->IsActiveAndEnabled()) continue;
            PointerHandler* h = e->AsPointerHandler();
            if (!h) continue;
            if (!press && h->HandlesPress()) press = static_cast<Component*>(e);
            if (!drag && h->HandlesDrag()) drag = static_cast<Component*>(e);
        }
        if (IsCanvasRoot(*n)) break;
    }
}

}  // namespace

UiModule::UiModule(FrameLoop& app) : worldTaps(app) {
    inputPhase = app.OnPhase(FramePhase::Input, [this] {
        DispatchPointer();
        UiFocus::Update();
    });
    layoutPhase = app.OnPhase(FramePhase::UiLayout, [] { BuildDrawList(UiDrawList::Current()); });
}

void UiModule::RegisterContentTypes() {
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<UiRect>("UiRect");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<ScrollView>("ScrollView");
    ComponentRegistry::Register<ScrollSnap>("ScrollSnap");
    ComponentRegistry::Register<FloatingJoystick>("FloatingJoystick");
    ComponentRegistry::Register<WorldAnchor>("WorldAnchor");
}

UiModule::~UiModule() {
    UiFocus::Set(nullptr);
    UiDrawList::Current().Clear();
    HitList().clear();
}

Node* UiModule::ControlAt(glm::vec2 p) {
    const std::vector<HitEntry>& hits = HitList();
    for (size_t i = hits.size(); i-- > 0;) {
        const HitEntry& e = hits[i];
        if (!e.at.Contains(p) || !e.clip.Contains(p)) continue;
        Node* node = e.node.Get();
        if (node && node->ActiveInHierarchy() && !node->IsDestroying()) return node;
    }
    return nullptr;
}

size_t UiModule::DrawnControlCount() { return HitList().size(); }

Node* UiModule::DrawnControl(size_t i) {
    Node* node = HitList()[i].node.Get();
    return node && node->ActiveInHierarchy() && !node->IsDestroying() ? node : nullptr;
}

bool UiModule::IsPointOverControl(glm::vec2 p) { return ControlAt(p) != nullptr; }

bool UiModule::IsPointerOverControl() { return IsPointOverControl(Input::PointerPosition()); }

void UiModule::BuildDrawList(UiDrawList& list) {
    size_t count = 0;
    std::vector<HitEntry>& hits = HitList();
    hits.clear();
    WalkCanvases([&](Node& node, const Parts& parts, const UiPlacement& at, const Clip& clip) {
        if (parts.takesPointer && clip.Overlaps(at)) hits.push_back({&node, at, clip});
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
    // The pointer's last move before a release still counts (a drag ends where it was let go).
    auto finish = [&] {
        if (at != lastAt) Move(at);
        Release(at);
    };
    if (pressing && Input::PointerUp()) finish();
    if (Input::PointerDown()) {
        Press(Input::PointerDownPosition());
        if (Input::PointerHeld())
            Move(at);
        else
            finish();
    } else if (pressing) {
        if (!Input::PointerHeld())
            Release(lastAt, /*completed=*/false);  // input reset under the press: no last move, no click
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

void UiModule::Release(glm::vec2 at, bool completed) {
    PointerEvent e = MakeEvent(at);
    if (PointerHandler* h = HandlerOf(pressTarget)) {
        h->OnPointerUp(e);
        if (clickable && completed) {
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
