#include "engine/render/CullGroups.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

uint64_t NextCullerId() {
    static uint64_t last = 0;
    return ++last;
}

const Node* ContactRootOf(const Node* n) {
    for (; n; n = n->Parent())
        if (n->IsContactGroup()) return n;
    return nullptr;
}

float LargestAbs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// At least the most the 3x3 part of `m` stretches any vector: the largest
// eigenvalue of its Gram matrix is at most its largest absolute row sum.
// Exact for a rotation times a scale.
float StretchBound(const glm::mat4& m) {
    const glm::vec3 c[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
    float most = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float row = 0.0f;
        for (int j = 0; j < 3; ++j) row += std::abs(glm::dot(c[i], c[j]));
        most = std::max(most, row);
    }
    return std::sqrt(most);
}

// How far ahead of the group being tested its successors' memory is asked
// for: the roots' nodes at twice this, their joints' nodes at once this.
constexpr size_t kTestAhead = 32;
// Below this many groups their roots and joints stay in the caches from one
// picture to the next, and asking ahead only costs.
constexpr size_t kAskAboveGroups = 2048;

}  // namespace

CullGroups::CullGroups() : id(NextCullerId()) {
    groups.emplace_back();  // slot 0 stays unused
    looks.emplace_back();
}

void CullGroups::PrefetchJoints(size_t index) const {
    const Group& g = groups[index];
    const Node* root = g.root.Get();
    // A refit reads each joint's local position and scale; the joints are
    // all still there while the shape count is as walked.
    if (!root || root->ShapeVersion() != g.shape || root->ExtentVersion() == g.version) return;
    const Joint* run = joints.data() + g.firstJoint;
    for (size_t i = 1; i < g.jointCount; ++i) {
        __builtin_prefetch(&run[i].node->LocalPosition());
        __builtin_prefetch(&run[i].node->LocalScale());
    }
}

void CullGroups::BeginFrame(const Frustum& f) {
    frustum = &f;
    const uint64_t last = frame++;
    // A creature destroyed takes its renderers out of the list, so none of
    // them comes asking: its slot (and the joint list it holds) is freed here
    // for the next creature. This first walk reads nothing but the object
    // table, so the look-ups overlap.
    const size_t count = groups.size();
    ahead.resize(count);
    for (size_t i = 1; i < count; ++i) {
        Group& g = groups[i];
        Node* root = g.key ? g.root.Get() : nullptr;
        if (g.key && !root) Release(int(i));
        ahead[i] = root && last > 0 && looks[i].askedFrame == last ? root : nullptr;
    }
    // A group asked for in the last picture is tested now (what the first of
    // its renderers asking would do anyway; one whose renderers all left is
    // tested this once more, then waits to be asked), in group order, each
    // root's node asked of the memory well ahead and its joints' nodes
    // nearer; the walk over the renderers, in their own order, then mostly
    // reads `looks`.
    const bool ask = count > kAskAboveGroups;
    const uint64_t writesBefore = poseWrites;
    for (size_t i = 1; i < count + 2 * kTestAhead; ++i) {
        if (ask && i < count && ahead[i]) ahead[i]->PrefetchBoundsTest();
        if (ask && i >= kTestAhead && i - kTestAhead < count && ahead[i - kTestAhead]) PrefetchJoints(i - kTestAhead);
        if (i < 2 * kTestAhead) continue;
        const size_t at = i - 2 * kTestAhead;
        if (!ahead[at]) continue;
        // Once a test has run the game's pose handlers (a creature seen
        // again), what they may have destroyed is looked up again; until
        // then the first walk's look-up stands.
        Node* root = poseWrites == writesBefore ? ahead[at] : groups[at].root.Get();
        if (root && looks[at].askedFrame == last) Test(groups[at], int(at), *root);
    }
}

int CullGroups::FindOrAdd(Node* root) {
    if (auto it = byRoot.find(root); it != byRoot.end()) {
        if (groups[size_t(it->second)].root.Get() == root) return it->second;
        Release(it->second);  // a new node where a gone one was
    }
    int index;
    if (free.empty()) {
        index = int(groups.size());
        groups.emplace_back();
        looks.emplace_back();
        // Every group may be released in one frame: room for all of them now,
        // so a release never grows the free list.
        if (free.capacity() < groups.size()) free.reserve(groups.capacity());
    } else {
        index = free.back();
        free.pop_back();
    }
    byRoot.emplace(root, index);
    Group& g = groups[size_t(index)];
    g.root = root;
    g.key = root;
    root->SetBoundsRoot(true);
    Measure(g, index, *root);
    return index;
}

void CullGroups::Release(int index) {
    Group& g = groups[size_t(index)];
    if (!g.key) return;  // already released
    byRoot.erase(g.key);
    liveJoints -= g.jointCount;
    g = Group{};
    looks[size_t(index)] = Look{};  // stamp 0: no renderer's hint matches it again
    free.push_back(index);
}

void CullGroups::Measure(Group& g, int index, const Node& root) {
    g.shape = root.ShapeVersion();
    const uint32_t stamp = nextStamp++;
    if (nextStamp == 0) nextStamp = 1;  // 0 is a released group's
    looks[size_t(index)].stamp = stamp;
    liveJoints -= g.jointCount;
    if (joints.size() > 2 * liveJoints + 4096) CompactJoints();
    const size_t first = joints.size();
    Gather(root, -1, true, index, stamp, first);
    g.firstJoint = uint32_t(first);
    g.jointCount = uint32_t(joints.size() - first);
    liveJoints += g.jointCount;
    Refit(g, root);
}

void CullGroups::CompactJoints() {
    spareJoints.clear();
    for (Group& g : groups) {
        if (!g.key) continue;
        const auto run = joints.begin() + std::ptrdiff_t(g.firstJoint);
        g.firstJoint = uint32_t(spareJoints.size());
        spareJoints.insert(spareJoints.end(), run, run + std::ptrdiff_t(g.jointCount));
    }
    std::swap(joints, spareJoints);
}

void CullGroups::Gather(const Node& n, int parent, bool own, int index, uint32_t stamp, size_t first) {
    Joint joint{&n, parent, -1.0f};
    const int self = int(joints.size() - first);
    for (const auto& c : n.Components()) {
        auto* r = dynamic_cast<MeshRenderer*>(c.get());
        if (!r) {
            auto* shadow = own ? dynamic_cast<BlobShadow*>(c.get()) : nullptr;
            if (shadow && shadow->listSlot >= 0)
                RendererList<BlobShadow>::TagOf(*shadow) = {id, index, stamp, uint32_t(self)};
            continue;
        }
        // Every mesh counts, switched off or not: switching one on cannot
        // stretch the bound then.
        if (const Mesh* mesh = r->mesh.get()) {
            const glm::vec4 s = mesh->BoundingSphere();
            joint.meshReach = std::max(joint.meshReach, glm::length(glm::vec3(s)) + s.w);
        }
        if (own && r->listSlot >= 0)
            RendererList<MeshRenderer>::TagOf(*r) = {id, index, stamp, r->mesh.get(), r->mesh ? r->mesh->version : 0u,
                                                     r->mesh ? r->mesh->vertices.size() : 0u};
    }
    joints.push_back(joint);
    // A creature carried inside this one is in this bound too, but its
    // renderers belong to its own group.
    for (const Node* child : n.Children()) Gather(*child, self, own && !child->IsContactGroup(), index, stamp, first);
}

void CullGroups::Refit(Group& g, const Node& root) {
    g.version = root.ExtentVersion();
    // The joints are as walked: nothing joined, left or was destroyed since
    // (each of those moves the shape count), so every node is still there.
    float radius = 0.0f;
    Joint* run = joints.data() + g.firstJoint;
    for (size_t i = 0; i < g.jointCount; ++i) {
        Joint& j = run[i];
        if (j.parent >= 0) {
            const Joint& up = run[j.parent];
            j.reach = up.reach + glm::length(j.node->LocalPosition()) * up.scale;
            j.scale = up.scale * LargestAbs(j.node->LocalScale());
        }
        if (j.meshReach >= 0.0f) radius = std::max(radius, j.reach + j.meshReach * j.scale);
    }
    g.radius = radius;
}

bool CullGroups::Outside(Group& g, const Node& root) {
    const glm::mat4 m = root.LocalToWorld();
    g.at = glm::vec3(m[3]);
    g.stretch = StretchBound(m);
    g.scale = LargestAbs(root.LossyScale());
    // Looser than each member's own test (which widens by 1.001 and 1e-4),
    // with room for rounding.
    return frustum->Excludes(g.at, g.radius * g.stretch * 1.002f + 1e-3f);
}

bool CullGroups::ShadowOutside(const ShadowCullTag& t, float radius, float ground) const {
    if (t.owner != id || t.group <= 0) return false;
    const Group& g = groups[size_t(t.group)];
    const Look& look = looks[size_t(t.group)];
    // Only a group tested this frame has its joints and root pose as they stand.
    if (look.stamp != t.stamp || look.testedFrame != frame) return false;
    const Joint& j = joints[g.firstJoint + t.joint];
    // The shadow's node lies within its reach of the root, and its world
    // scale is at most the root's times the scales down to it: a sphere on
    // the ground under the root holding the shadow's square wherever it is.
    const float reach = g.stretch * j.reach + 1.4143f * std::abs(radius) * g.scale * j.scale;
    return frustum->Excludes({g.at.x, ground, g.at.z}, reach * 1.002f + 2e-3f);
}

void CullGroups::PrefetchShadow(const ShadowCullTag& t, bool near) const {
    if (t.owner != id || t.group <= 0 || size_t(t.group) >= groups.size()) return;
    if (!near) {
        __builtin_prefetch(&groups[size_t(t.group)]);
        __builtin_prefetch(&looks[size_t(t.group)]);
        return;
    }
    const size_t joint = size_t(groups[size_t(t.group)].firstJoint) + t.joint;
    if (joint < joints.size()) __builtin_prefetch(&joints[joint]);
}

void CullGroups::Update(Group& g, int index, const Node& root) {
    if (root.ShapeVersion() != g.shape) Measure(g, index, root);
    else if (root.ExtentVersion() != g.version) Refit(g, root);
}

bool CullGroups::Test(Group& g, int index, Node& root) {
    Update(g, index, root);
    bool hidden = Outside(g, root);
    if (!hidden && !root.Seen()) {
        // Seen again: poses skipped off screen are written before anything is drawn.
        root.SetSeen(true);
        ++poseWrites;
        Animator::WriteOwedPoses(root);
        Update(g, index, root);
        hidden = Outside(g, root);
    }
    root.SetSeen(!hidden);
    Look& look = looks[size_t(index)];
    look.testedFrame = frame;
    look.hidden = hidden;
    return hidden;
}

int CullGroups::GroupFor(MeshRenderer& r) {
    MeshCullTag& hint = RendererList<MeshRenderer>::TagOf(r);
    const Mesh* mesh = r.mesh.get();
    if (hint.owner == id && hint.group > 0) {
        Group& g = groups[size_t(hint.group)];
        const Look& look = looks[size_t(hint.group)];
        Node* root = g.root.Get();
        if (!root) {
            Release(hint.group);  // the root is gone; its slot waits for the next new group
            hint.group = 0;
        } else {
            if (look.testedFrame != frame) Test(g, hint.group, *root);  // measures again first if the subtree changed
            if (hint.stamp == look.stamp && hint.mesh == mesh && mesh && hint.meshVersion == mesh->version &&
                hint.meshVertices == mesh->vertices.size())
                return hint.group;
            if (hint.stamp == look.stamp) {
                // The mesh changed under a bound that did not see it: measure again.
                Measure(g, hint.group, *root);
                Test(g, hint.group, *root);
                if (hint.stamp == look.stamp) return hint.group;
            }
        }
    }
    // Not placed yet, or moved since: find the creature it belongs to now.
    const Node* root = ContactRootOf(r.GetNode());
    if (!root) {
        hint = {};
        return 0;
    }
    const int index = FindOrAdd(const_cast<Node*>(root));
    Group& g = groups[size_t(index)];
    const Look& look = looks[size_t(index)];
    if (look.testedFrame != frame || hint.stamp != look.stamp) {
        if (hint.stamp != look.stamp) Measure(g, index, *root);
        Test(g, index, *g.root.Get());
    }
    return hint.stamp == look.stamp ? index : 0;
}

CullGroups::TagSays CullGroups::Read(const MeshCullTag& t) {
    if (t.owner != id || t.group <= 0) return TagSays::Unknown;
    const Look& look = looks[size_t(t.group)];
    if (look.stamp != t.stamp) return TagSays::Unknown;
    Node* root = nullptr;
    if (look.testedFrame != frame) {
        // Not tested yet this frame: the tag's mesh is the renderer's own
        // unless something joined, left or was swapped since (the shape count).
        Group& g = groups[size_t(t.group)];
        root = g.root.Get();
        if (!root || root->ShapeVersion() != g.shape) return TagSays::Unknown;
    }
    if (!t.mesh || t.mesh->indices.empty()) return TagSays::Empty;
    if (t.mesh->version != t.meshVersion || t.mesh->vertices.size() != t.meshVertices) return TagSays::Unknown;
    looks[size_t(t.group)].askedFrame = frame;
    if (root) {
        const uint32_t stamp = t.stamp;  // the test may write poses; keep nothing of the list across it
        const int index = t.group;
        Test(groups[size_t(index)], index, *root);
        if (looks[size_t(index)].stamp != stamp) return TagSays::Unknown;
        return looks[size_t(index)].hidden ? TagSays::Hidden : TagSays::Unknown;
    }
    return look.hidden ? TagSays::Hidden : TagSays::Unknown;
}

bool CullGroups::Hidden(MeshRenderer& r) {
    const int index = GroupFor(r);
    if (index <= 0) return false;
    looks[size_t(index)].askedFrame = frame;
    return looks[size_t(index)].hidden;
}

}  // namespace engine
