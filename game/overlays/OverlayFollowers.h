#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiPlacement.h"
#include "engine/ui/UiRect.h"
#include "game/overlays/ScreenProjection.h"

namespace Ostrel {

// The share of the way to its anchor an overlay covers in one frame: the
// follow speed times the frame time, at most all of it.
inline float FollowShare(float lerpSpeed, float deltaTime) { return std::clamp(lerpSpeed * deltaTime, 0.0f, 1.0f); }

// The overlays of one kind (health bars, level labels), each shown for one
// creature part (the key) and following that part's anchor on screen. Keeps
// insertion order apart from removals, so a frame is one walk of a vector.
template <class Key, class Overlay>
class OverlayFollowers {
public:
    OverlayFollowers() = default;
    OverlayFollowers(const OverlayFollowers&) = delete;
    OverlayFollowers& operator=(const OverlayFollowers&) = delete;

    size_t Count() const { return entries.size(); }
    // Only a live key counts: a part destroyed unnoticed may leave its
    // address to a new one, which must get an overlay of its own.
    bool Contains(const Key* key) const {
        auto it = index.find(key);
        return it != index.end() && entries[it->second].keyRef.Get() == key;
    }
    Overlay* Find(const Key* key) const {
        return Contains(key) ? entries[index.find(key)->second].overlay.Get() : nullptr;
    }

    // Registers `overlay` for `key` and puts it on `screenPoint` at once.
    void Add(Key* key, Overlay* overlay, glm::vec2 screenPoint) {
        Remove(key);  // a stale entry at the same address
        Entry e;
        e.key = key;
        e.keyRef = key;
        e.overlay = overlay;
        e.rect = overlay->GetNode()->template GetComponent<engine::UiRect>();
        Record r;
        r.at = screenPoint;
        index.emplace(key, entries.size());
        entries.push_back(e);
        records.push_back(r);
        if (engine::UiRect* rect = e.rect.Get()) rect->SetPosition(screenPoint);
    }

    // Destroys the overlay of `key` (when it still exists) and forgets it;
    // false when `key` had none.
    bool Remove(const Key* key) {
        auto it = index.find(key);
        if (it == index.end()) return false;
        RemoveAt(it->second);
        return true;
    }

    // Destroys every overlay.
    void Clear() {
        while (!entries.empty()) RemoveAt(entries.size() - 1);
    }

    // How far beyond the screen an overlay's anchor or pivot may lie and the
    // overlay still be placed: more than any overlay reaches from its pivot.
    static constexpr float kMarginPixels = 256.0f;

    // Moves every overlay the share `t` of the way from where it is to the
    // screen point of its anchor, `anchorOf(key)` in world space. An overlay
    // whose part has gone goes too; one destroyed from outside is forgotten.
    // Only overlays that can show are placed: one whose creature (its body,
    // `bodyOf(key)`) lies with its anchor's whole reach beyond the screen, and
    // whose pivot is beyond it too, waits where it is without its anchor being
    // read, left out of the UI walk (UiRect::SetOffScreen); once its creature
    // comes near the screen again it starts over on its anchor, as a new
    // overlay does. A waiting overlay costs one look at its creature's root
    // (its part is looked at again once it would be placed, or once the root
    // goes), and none at the screen test when neither the root nor the camera
    // moved since the last frame.
    template <class AnchorOf, class BodyOf>
    void Follow(const ScreenProjection& projection, float t, AnchorOf&& anchorOf, BodyOf&& bodyOf) {
        placements = 0;
        const bool sameView = projection.Valid() && projection.SameAs(lastProjection);
        lastProjection = projection;
        const engine::Node* lastParent = nullptr;
        engine::UiPlacement parentPlacement;
        // Each record names a creature root far from the others in memory:
        // the object table's slot of its handle is asked for some records
        // ahead, then (through the handle: a root gone since must not be
        // touched) its pose, then its tree and parent.
        constexpr size_t kSlotAhead = 12, kPoseAhead = 8, kAboveAhead = 4;
        for (size_t i = entries.size(); i-- > 0;) {
            if (i >= kSlotAhead) records[i - kSlotAhead].body.Prefetch();
            if (i >= kPoseAhead)
                if (const engine::Node* ahead = records[i - kPoseAhead].body.Get()) ahead->PrefetchPose();
            if (i >= kAboveAhead)
                if (const engine::Node* ahead = records[i - kAboveAhead].body.Get()) ahead->PrefetchAbove();
            Record& r = records[i];
            // The body as last read, not through the part: a crowd away from
            // the screen then costs one look at each creature's root.
            if (projection.Valid() && r.reach >= 0.0f && !projection.InsideGrown(r.at, kMarginPixels))
                if (const engine::Node* body = r.body.Get()) {
                    const glm::vec3 position = body->PositionFromParent();
                    const float grown = MaxOf(body->ScaleFromParent());
                    const bool stillAway = sameView && !r.placed && position == r.position && grown == r.grown;
                    if (stillAway || (grown > 0.0f && !projection.BallMayShow(position, Bound(r.reach * grown),
                                                                              kMarginPixels))) {
                        r.position = position;
                        r.grown = grown;
                        if (r.placed) Park(i);
                        continue;
                    }
                }
            Entry& e = entries[i];
            const Key* key = e.keyRef.Get();
            if (!key) {
                RemoveAt(i);
                continue;
            }
            if (!projection.Valid()) continue;
            engine::UiRect* rect = e.rect.Get();
            if (!rect) {
                RemoveAt(i);
                continue;
            }
            const glm::vec3 anchor = anchorOf(*key);
            const engine::Node* body = bodyOf(*key);
            r.body = body;
            const float grown = body ? MaxOf(body->LossyScale()) : 0.0f;
            r.reach = grown > 0.0f ? glm::length(anchor - body->Position()) / grown : -1.0f;
            glm::vec2 target(projection.ToScreen(anchor));
            r.at = r.placed ? r.at + (target - r.at) * t : target;
            r.placed = true;
            rect->SetOffScreen(false);
            ++placements;
            const engine::Node* parent = rect->GetNode()->Parent();
            if (parent != lastParent || i + 1 == entries.size()) {
                parentPlacement = engine::UiRect::PlacementOf(parent);
                lastParent = parent;
            }
            rect->SetPosition(r.at, parentPlacement);
        }
    }

    // How many overlays the last Follow placed (the others could not show).
    size_t Placements() const { return placements; }

    // Where the overlay of `key` is placed, in screen pixels (for checks).
    glm::vec2 PositionOf(const Key* key) const {
        auto it = index.find(key);
        return it == index.end() ? glm::vec2(0.0f) : records[it->second].at;
    }

private:
    // What only placing and bookkeeping read.
    struct Entry {
        const Key* key = nullptr;  // the map key only; keyRef says whether it still lives
        engine::Ref<Key> keyRef;
        engine::Ref<Overlay> overlay;
        engine::Ref<engine::UiRect> rect;
    };
    // What every frame reads, kept apart so that a sweep over a crowd away
    // from the screen runs through a compact array.
    struct Record {
        // The creature's root, and the anchor's distance from it over its
        // scale, as last read; negative until read.
        engine::Ref<const engine::Node> body;
        float reach = -1.0f;
        glm::vec2 at{0.0f};  // the pivot's screen point
        // The root's position and largest scale when last found away.
        glm::vec3 position{0.0f};
        float grown = 0.0f;
        // Placed in the last Follow (a new one is, by Add); one that was not
        // starts over on its anchor.
        bool placed = true;
    };

    static float MaxOf(glm::vec3 v) { return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z))); }
    // The reach tested against the screen: room for a creature whose parts
    // move within it (a model turned or grown since the last read).
    static float Bound(float reach) { return reach * 1.5f + 0.5f; }

    // Leaves the overlay where it is, out of the UI walk, until it can show again.
    void Park(size_t i) {
        records[i].placed = false;
        if (engine::UiRect* rect = entries[i].rect.Get()) rect->SetOffScreen(true);
    }

    void RemoveAt(size_t i) {
        if (Overlay* overlay = entries[i].overlay.Get()) {
            engine::Node* node = overlay->GetNode();
            if (!node->IsDestroying()) node->GetScene().Destroy(node);
        }
        index.erase(entries[i].key);
        if (i + 1 != entries.size()) {
            entries[i] = entries.back();
            records[i] = records.back();
            index[entries[i].key] = i;
        }
        entries.pop_back();
        records.pop_back();
    }

    std::vector<Entry> entries;
    std::vector<Record> records;  // by the same index as entries
    ScreenProjection lastProjection;  // the last Follow's
    std::unordered_map<const Key*, size_t> index;
    size_t placements = 0;
};

}  // namespace Ostrel
