#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// What a kind of renderer keeps beside its list entry for the frame
// collector: nothing unless the kind names a type (MeshRenderer does).
template <class T>
struct RendererTag {
    using Type = char;
};

// The enabled renderers of one kind, for the frame collector to walk. A
// renderer joins in OnEnable and leaves in OnDisable (which also runs before
// destruction), so the raw pointers are always live. Removal swaps with the
// last entry: constant time, no allocation. Each entry has a tag beside it,
// in a list of its own, so a walk that needs only the tags reads one packed
// array instead of every renderer; a renderer joins with an empty tag.
template <class T>
class RendererList {
public:
    using Tag = typename RendererTag<T>::Type;

    static void Add(T* r) {
        if (r->listSlot >= 0) return;
        r->listSlot = int(items.size());
        items.push_back(r);
        tags.emplace_back();
    }
    static void Remove(T* r) {
        if (r->listSlot < 0) return;
        const size_t slot = size_t(r->listSlot);
        T* last = items.back();
        items[slot] = last;
        tags[slot] = tags.back();
        last->listSlot = r->listSlot;
        items.pop_back();
        tags.pop_back();
        r->listSlot = -1;
    }
    static const std::vector<T*>& Items() { return items; }
    static const std::vector<Tag>& Tags() { return tags; }
    // The tag of `r`, which must be in the list.
    static Tag& TagOf(const T& r) { return tags[size_t(r.listSlot)]; }

private:
    static inline std::vector<T*> items;
    static inline std::vector<Tag> tags;
};

}  // namespace engine
