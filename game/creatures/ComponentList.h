#pragma once
#include <cstddef>
#include <vector>

namespace Ostrel {

// The class-wide list of enabled components of one class, in the order they
// were enabled: walks that draw random numbers see the same order on every
// run of a seed, which a pointer-keyed set would not give. Entries are raw
// pointers, removed in the owner's OnDisable (tear-down runs it too).
// Removing during a walk leaves a hole that the walk skips; adding during a
// walk appends and is visited by that walk. Steady frames allocate nothing.
template <class T>
class ComponentList {
public:
    void Add(T* item) {
        if (Contains(item)) return;
        items.push_back(item);
    }
    void Remove(T* item) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) {
                items[i] = nullptr;
                ++holes;
                break;
            }
        if (walking == 0) Compact();
    }
    bool Contains(const T* item) const {
        for (T* t : items)
            if (t == item) return true;
        return false;
    }
    size_t Count() const { return items.size() - holes; }

    template <class F>
    void ForEach(F&& visit) {
        BeginWalk();
        for (size_t i = 0; i < items.size(); ++i)
            if (T* t = items[i]) visit(*t);
        EndWalk();
    }

    // The pieces of ForEach for a hand-written loop that asks the memory for
    // entries some places ahead (a loop through a lambda loses those
    // requests in the optimiser): between BeginWalk and EndWalk, entries
    // 0..Slots()-1 are read with At, which gives nullptr for a hole; Slots
    // grows when a visit adds a component.
    void BeginWalk() { ++walking; }
    void EndWalk() {
        if (--walking == 0) Compact();
    }
    size_t Slots() const { return items.size(); }
    T* At(size_t i) const { return items[i]; }

private:
    void Compact() {
        if (holes == 0) return;
        std::erase(items, nullptr);
        holes = 0;
    }
    std::vector<T*> items;
    size_t holes = 0;
    int walking = 0;
};

}  // namespace Ostrel
