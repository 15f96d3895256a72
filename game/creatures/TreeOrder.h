#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace Ostrel {

// Puts a handful of nodes of one scene in the order a depth-first walk over
// the scene's roots meets them (a parent before its children, siblings in
// their own order), without the walk: only the sibling lists above the
// nodes are read. A list picked out of a class-wide component list is then
// handed on in the order a whole-scene search would have found it, so what
// follows from it (the order nodes go, and what their going sets off) is
// the same on every run of a seed. Keeps its buffers between calls.
class TreeOrder {
public:
    void Sort(const engine::Scene& scene, std::vector<engine::Node*>& nodes);
    // Room for sorting `count` nodes that lie `depth` levels down (a root is
    // at depth 1) without taking a heap block; grows by doubling.
    void Reserve(size_t count, size_t depth);

private:
    // Nodes on the way from a root to one of the sorted, with their place
    // among their siblings once read (by address, for a binary search).
    std::vector<std::pair<const engine::Node*, uint32_t>> places;
    std::vector<const engine::Node*> parents;  // whose children were read
    std::vector<uint32_t> paths;              // each node's places, root first
    struct Span {
        engine::Node* node;
        uint32_t begin, end;
    };
    std::vector<Span> spans;
    size_t deepest = 0;  // the largest depth reserved for
};

}  // namespace Ostrel
