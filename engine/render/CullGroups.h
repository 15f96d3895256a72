#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

struct Frustum;
class MeshRenderer;
class Node;

// Whole creatures culled by one sphere. The mesh renderers under a contact
// group root (a creature's root) form a group with a bound in the root's own
// space: the farthest any of its meshes can reach from the root, adding up
// the local offsets and scales down the chain, so no rotation below the root
// can carry a mesh outside it. The bound is measured again only when the
// root's extent count moves (Node::ExtentVersion); an off-screen creature
// costs one sphere test and its nodes' world poses stay unread. The test is
// looser than every member's own, so it only ever leaves out what each
// member's own test would have left out too.
class CullGroups {
public:
    CullGroups();

    // Starts a picture seen through `frustum`.
    void BeginFrame(const Frustum& frustum);
    // Whether the group of `r` is out of sight (false for a renderer in no
    // group: it is culled on its own). The first call for a group in a frame
    // tests it and marks its root seen or not; a root seen again after a
    // picture that did not draw it has its animators' owed poses written
    // first, so it never shows a pose left over from off screen.
    bool Hidden(MeshRenderer& r);
    size_t GroupCount() const { return groups.size() - free.size(); }

private:
    struct Group {
        Ref<Node> root;
        const Node* key = nullptr;  // the root's address, the group's key in byRoot
        uint32_t version = 0;   // the root's extent count when measured
        uint32_t stamp = 0;     // carried by the renderers measured into it
        float radius = 0.0f;    // in the root's space
        uint64_t testedFrame = 0;
        bool hidden = false;
    };

    int GroupFor(MeshRenderer& r);
    int FindOrAdd(Node* root);
    void Release(int index);
    void Measure(Group& g, int index, const Node& root);
    void MeasureUnder(const Node& n, float reach, float scale, bool own, int index, uint32_t stamp, float& radius);
    bool Test(Group& g, int index, Node& root);
    bool Outside(const Group& g, const Node& root) const;

    std::vector<Group> groups;
    std::vector<int> free;
    std::unordered_map<const Node*, int> byRoot;
    const Frustum* frustum = nullptr;
    uint64_t frame = 0;
    uint32_t nextStamp = 1;
    uint64_t id;  // tells this collector's hints from another's
};

}  // namespace engine
