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
struct MeshCullTag;
struct ShadowCullTag;

// Whole creatures culled by one sphere. The mesh renderers under a contact
// group root (a creature's root) form a group with a bound in the root's own
// space: the farthest any of its meshes can reach from the root, adding up
// the local offsets and scales down the chain, so no rotation below the root
// can carry a mesh outside it. The bound is measured again only when the
// root's extent count moves (Node::ExtentVersion): the subtree is walked and
// its joints kept in a flat list only when its shape count moves too
// (Node::ShapeVersion); a bone that only moved or was scaled refits the bound from that
// list, reading local positions and scales and nothing else. An off-screen creature
// costs one sphere test and its nodes' world poses stay unread. The test is
// looser than every member's own, so it only ever leaves out what each
// member's own test would have left out too.
class CullGroups {
public:
    CullGroups();

    // Starts a picture seen through `frustum`: frees the groups of creatures
    // gone and tests again every group asked for in the last picture, walking
    // the groups in order with their roots asked of the memory ahead, so the
    // walk over the renderers finds most answers in a packed array. A group
    // not asked for last time waits to be asked.
    void BeginFrame(const Frustum& frustum);
    // Whether the group of `r` is out of sight (false for a renderer in no
    // group: it is culled on its own). The first call for a group in a frame
    // tests it and marks its root seen or not; a root seen again after a
    // picture that did not draw it has its animators' owed poses written
    // first, so it never shows a pose left over from off screen.
    bool Hidden(MeshRenderer& r);
    // What a renderer's list tag alone tells, without reading the renderer:
    // its mesh draws nothing, its whole group is out of sight (tested here
    // just as Hidden would), or neither is known and Hidden must be asked.
    enum class TagSays { Unknown, Empty, Hidden };
    TagSays Read(const MeshCullTag& tag);
    // Whether a blob shadow of `radius` on the ground at `ground` is surely
    // out of sight, from its group's test this frame alone (its node's world
    // pose unread); false when that is not known.
    bool ShadowOutside(const ShadowCullTag& tag, float radius, float ground) const;
    // Asks the memory for what ShadowOutside reads of a tag's group: the
    // group itself (`near` false), then, once that is at hand, its joint.
    void PrefetchShadow(const ShadowCullTag& tag, bool near) const;
    size_t GroupCount() const { return groups.size() - free.size(); }

private:
    // A node of a group's subtree as last walked, parents first: the farthest
    // its own meshes reach from it (in its space), or below 0 for none.
    struct Joint {
        const Node* node = nullptr;
        int parent = -1;  // index in the list; -1 for the root
        float meshReach = -1.0f;
        // As of the last refit: the farthest the node can be from the root,
        // and the most its scale stretches, in the root's space.
        float reach = 0.0f, scale = 1.0f;
    };
    struct Group {
        Ref<Node> root;
        const Node* key = nullptr;  // the root's address, the group's key in byRoot
        uint32_t version = 0;   // the root's extent count when measured
        uint32_t shape = 0;     // and its shape count when walked
        uint32_t firstJoint = 0, jointCount = 0;  // its run in `joints`
        float radius = 0.0f;    // in the root's space
        // The root's world position, the most its pose stretches a length,
        // and its largest world scale, as of the last test.
        glm::vec3 at{0.0f};
        float stretch = 1.0f, scale = 1.0f;
    };

    // What the walk over the renderers reads of a group, beside it in
    // `looks`: a tag's answer without touching the group or its root.
    struct Look {
        uint64_t testedFrame = 0;
        // The last picture in which a renderer with a mesh asked for it:
        // such a group is tested at the start of the next one.
        uint64_t askedFrame = 0;
        uint32_t stamp = 0;  // carried by the renderers measured into it
        bool hidden = false;
    };

    int GroupFor(MeshRenderer& r);
    // Asks the memory for the nodes of group `index`'s joints when its test
    // will refit its bound.
    void PrefetchJoints(size_t index) const;
    int FindOrAdd(Node* root);
    void Release(int index);
    void Measure(Group& g, int index, const Node& root);
    void Gather(const Node& n, int parent, bool own, int index, uint32_t stamp, size_t first);
    // Moves the live runs of `joints` together once the dead ones outweigh them.
    void CompactJoints();
    // The bound from the joints as they stand now.
    void Refit(Group& g, const Node& root);
    // Measures again or refits, whichever the root's counts ask for.
    void Update(Group& g, int index, const Node& root);
    bool Test(Group& g, int index, Node& root);
    bool Outside(Group& g, const Node& root);

    std::vector<Group> groups;
    std::vector<Look> looks;  // one a group, by the same index
    std::vector<Node*> ahead;  // BeginFrame's: the roots it tests again, by group
    std::vector<int> free;
    std::unordered_map<const Node*, int> byRoot;
    const Frustum* frustum = nullptr;
    uint64_t frame = 0;
    uint32_t nextStamp = 1;
    uint64_t poseWrites = 0;  // tests that wrote a creature's owed poses (and ran its handlers)
    uint64_t id;  // tells this collector's hints from another's
    // Every group's joints, a run each; a group walked again appends a new
    // run and leaves its old one dead until the next compaction, which
    // copies into `spareJoints`: both keep their room, so steady frames
    // allocate nothing.
    std::vector<Joint> joints, spareJoints;
    size_t liveJoints = 0;
};

}  // namespace engine
