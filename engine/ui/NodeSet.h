#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Node;

// A set of node addresses in one flat table (open addressing, linear
// probing, at most half full), for a walk over thousands of nodes that asks
// of each whether it is in the set without reading the node itself: the
// table stays small enough to sit in the cache, where the nodes do not.
// Adding allocates only when the set grows past the room set aside by
// Reserve; removing never does.
class NodeSet {
public:
    bool Contains(const Node* node) const {
        if (slots.empty()) return false;
        for (size_t i = SlotOf(node);; i = (i + 1) & mask) {
            if (slots[i] == node) return true;
            if (!slots[i]) return false;
        }
    }
    // Asks the memory for the slot Contains starts at, a while before.
    void Prefetch(const Node* node) const {
        if (!slots.empty()) __builtin_prefetch(&slots[SlotOf(node)]);
    }
    size_t Size() const { return count; }

    // Room for `n` nodes without growing the table.
    void Reserve(size_t n) {
        if (n * 2 <= slots.size()) return;
        size_t capacity = slots.empty() ? 64 : slots.size();
        while (capacity < n * 2) capacity *= 2;
        std::vector<const Node*> old(capacity, nullptr);
        old.swap(slots);
        mask = capacity - 1;
        for (const Node* node : old)
            if (node) Place(node);
    }
    void Insert(const Node* node) {
        if (!node || Contains(node)) return;
        Reserve(count + 1);
        Place(node);
        ++count;
    }
    void Erase(const Node* node) {
        if (slots.empty() || !node) return;
        size_t hole = SlotOf(node);
        while (slots[hole] != node) {
            if (!slots[hole]) return;
            hole = (hole + 1) & mask;
        }
        // Pull later entries of the run back into the hole wherever their own
        // slot does not lie between the hole and them, so no search stops
        // early at an empty slot.
        for (size_t i = (hole + 1) & mask; slots[i]; i = (i + 1) & mask) {
            const size_t home = SlotOf(slots[i]);
            if (((i - home) & mask) >= ((i - hole) & mask)) {
                slots[hole] = slots[i];
                hole = i;
            }
        }
        slots[hole] = nullptr;
        --count;
    }

private:
    size_t SlotOf(const Node* node) const {
        const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(node)) >> 4;
        return size_t((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    void Place(const Node* node) {
        size_t i = SlotOf(node);
        while (slots[i]) i = (i + 1) & mask;
        slots[i] = node;
    }

    std::vector<const Node*> slots;
    size_t mask = 0;
    size_t count = 0;
};

}  // namespace engine
