#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// The enabled renderers of one kind, for the frame collector to walk. A
// renderer joins in OnEnable and leaves in OnDisable (which also runs before
// destruction), so the raw pointers are always live. Removal swaps with the
// last entry: constant time, no allocation.
template <class T>
class RendererList {
public:
    static void Add(T* r) {
        if (r->listSlot >= 0) return;
        r->listSlot = int(items.size());
        items.push_back(r);
    }
    static void Remove(T* r) {
        if (r->listSlot < 0) return;
        T* last = items.back();
        items[size_t(r->listSlot)] = last;
        last->listSlot = r->listSlot;
        items.pop_back();
        r->listSlot = -1;
    }
    static const std::vector<T*>& Items() { return items; }

private:
    static inline std::vector<T*> items;
};

}  // namespace engine
