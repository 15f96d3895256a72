#include "game/creatures/TreeOrder.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Ostrel {

namespace {
constexpr uint32_t kUnread = UINT32_MAX;

bool ByAddress(const std::pair<const engine::Node*, uint32_t>& a, const engine::Node* b) { return a.first < b; }
}  // namespace

void TreeOrder::Reserve(size_t count, size_t depth) {
    auto room = [](auto& v, size_t n) {
        if (v.capacity() < n) v.reserve(std::max(n, v.capacity() * 2));
    };
    deepest = std::max(deepest, depth);
    room(places, count * deepest);
    room(parents, count * deepest);
    room(paths, count * deepest);
    room(spans, count);
}

void TreeOrder::Sort(const engine::Scene& scene, std::vector<engine::Node*>& nodes) {
    if (nodes.size() < 2) return;
    // Every node from each one up to its root, each once.
    places.clear();
    parents.clear();
    for (engine::Node* node : nodes)
        for (const engine::Node* n = node; n; n = n->Parent()) places.emplace_back(n, kUnread);
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    // One read of each sibling list they sit in; the roots' list stands for
    // a parent of nullptr.
    for (const auto& [n, unused] : places) parents.push_back(n->Parent());
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    auto note = [this](const engine::Node* child, uint32_t place) {
        auto it = std::lower_bound(places.begin(), places.end(), child, ByAddress);
        if (it != places.end() && it->first == child) it->second = place;
    };
    for (const engine::Node* parent : parents) {
        if (parent) {
            for (int i = 0; i < parent->ChildCount(); ++i) note(parent->GetChild(i), uint32_t(i));
        } else {
            const std::vector<engine::Node*>& roots = scene.Roots();
            for (size_t i = 0; i < roots.size(); ++i) note(roots[i], uint32_t(i));
        }
    }
    // Each node's path of places from its root down, then a comparison of
    // paths: a path that is the start of another comes first.
    paths.clear();
    spans.clear();
    for (engine::Node* node : nodes) {
        const uint32_t begin = uint32_t(paths.size());
        for (const engine::Node* n = node; n; n = n->Parent())
            paths.push_back(std::lower_bound(places.begin(), places.end(), n, ByAddress)->second);
        std::reverse(paths.begin() + begin, paths.end());
        spans.push_back({node, begin, uint32_t(paths.size())});
    }
    // Only the same node twice has equal paths, so no order among equals is needed.
    std::sort(spans.begin(), spans.end(), [this](const Span& a, const Span& b) {
        return std::lexicographical_compare(paths.begin() + a.begin, paths.begin() + a.end, paths.begin() + b.begin,
                                            paths.begin() + b.end);
    });
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i] = spans[i].node;
}

}  // namespace Ostrel
