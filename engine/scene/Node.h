#pragma once
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;

// A scene object and its transform in one. Space: y up, +x right, +z forward;
// Euler angles are degrees applied z, then x, then y.
class alignas(64) Node : public Object {
public:
    ~Node() override;

    Scene& GetScene() const { return *scene; }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // Tags are kept by number: every distinct tag name gets one for the run
    // (from TagIdOf, "Untagged" is 0), so a walk that asks one tag of many
    // nodes looks the number up once and compares integers on a line it
    // reads anyway, never the name.
    using TagId = uint32_t;
    static TagId TagIdOf(std::string_view name);
    const std::string& Tag() const;
    void SetTag(std::string_view value) { tagId = TagIdOf(value); }
    bool CompareTag(std::string_view value) const { return Tag() == value; }
    bool HasTag(TagId id) const { return tagId == id; }
    int Layer() const { return layer; }
    // One of the physics layers 0..31; a value outside is clamped, with an error line.
    void SetLayer(int value);

    // Activation: the node's own flag, and whether it and all its ancestors are active.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool on);
    bool IsDestroying() const { return destroying; }
    bool KeptAcrossLoads() const;
    // A contact group root: colliders on it and below it (up to the next
    // group root down) never report contacts with each other, so a
    // creature's own volumes never touch its own body.
    bool IsContactGroup() const { return contactGroup; }
    void SetContactGroup(bool on) {
        if (contactGroup == on) return;
        contactGroup = on;
        MarkChanged();
    }
    // The nearest contact group root at or above this node, else this node.
    const Node* ContactGroupRoot() const;

    // Bounds roots (the renderer marks a creature's root one): it keeps a
    // bound of the root's subtree in the root's own space, measured by reach
    // from the root, so it holds under any rotation below the root. The root
    // counts the changes that can stretch it or change what it holds: a
    // local position or scale changing below it, a node or component joining
    // or moving in or out (or a node below destroyed), a drawn part switched on (its owner calls
    // NoteExtentChanged). Seen: whether the last picture drew any
    // part of the subtree; true until a picture says otherwise, so work that
    // only feeds the picture may be left out while it is false.
    bool IsBoundsRoot() const { return boundsRoot; }
    // Marking one moves the counts of the roots above (what holds a node below changed).
    void SetBoundsRoot(bool on) {
        if (boundsRoot == on) return;
        boundsRoot = on;
        if (parent) parent->NoteExtentChanged();
    }
    // Epoch roots: every top-level node, every contact group root and every
    // node marked so (a built template's root, say). A write bumps only the
    // epoch of the written node's nearest epoch root, so a creature that
    // moves leaves its neighbours under the same container resting. Which
    // nodes are marked changes only how much a write invalidates, never what
    // a read returns.
    bool IsEpochRoot() const { return !parent || contactGroup || epochMark; }
    void SetEpochRoot(bool on) {
        if (epochMark == on) return;
        epochMark = on;
        MarkChanged();
    }
    uint32_t ExtentVersion() const { return extentVersion; }
    // The part of that count that changes what the subtree holds: every
    // change but a local position or scale moving (a bone's swing or squash).
    uint32_t ShapeVersion() const { return shapeVersion; }
    // Bumps both counts of every bounds root at or above this node.
    void NoteExtentChanged() {
        for (Node* n = this; n; n = n->parent)
            if (n->boundsRoot) {
                ++n->extentVersion;
                ++n->shapeVersion;
            }
    }
    // Bumps only the extent count: a node below moved or was scaled, nothing joined or left.
    void NoteMoved() {
        for (Node* n = this; n; n = n->parent)
            if (n->boundsRoot) ++n->extentVersion;
    }
    bool Seen() const { return seen; }
    void SetSeen(bool on) { seen = on; }

    // Hierarchy.
    Node* Parent() const { return parent; }
    Node* Root();
    int ChildCount() const { return int(children.size()); }
    Node* GetChild(int index) const;
    const std::vector<Node*>& Children() const { return children; }
    // Room for this many children, so that taking them in later (a mouth
    // swallowing prey) allocates nothing.
    void ReserveChildren(size_t count) { children.reserve(count); }
    // Names from the root down to this node separated by '/', e.g. "Player/Food/Model".
    std::string Path() const;
    // Path of child names separated by '/', e.g. "Food/Model"; nullptr when missing.
    Node* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Node* ancestor) const;
    // Re-parents (nullptr: to the scene root). With keepWorldPose the world
    // position, rotation and (approximately) scale stay where they were. A
    // parent inside the node's own subtree is refused with an error line.
    void SetParent(Node* newParent, bool keepWorldPose = true);

    // Local transform.
    const glm::vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        if (Same(p, localPosition)) return;  // the cached world pose stays right
        localPosition = p;
        WorldChanged();
        if (parent) parent->NoteMoved();
    }
    const glm::quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        const glm::quat unit = glm::normalize(q);
        if (Same(unit, localRotation)) return;
        localRotation = unit;
        WorldChanged();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& s) {
        if (Same(s, localScale)) return;
        localScale = s;
        WorldChanged();
        if (parent) parent->NoteMoved();  // a bound refits from the scales it keeps
    }

    // World transform. Reads come from a cache: a change of this node's local
    // transform (or of its parent) marks only this node, and the next read
    // recomputes it, and any node below whose ancestor's pose changed, once
    // from the parent's cached pose.
    glm::vec3 Position() const { return World().position; }
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const { return World().rotation; }
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const { return World().scale; }
    // The same world pose made afresh from the parent's cached pose and this
    // node's local pose, by the very products that make this node's cache
    // (CheckWorld), so the same to the bit, without checking, reading or
    // writing that cache: for walks that read many leaves once a step.
    glm::vec3 PositionFromParent() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }
    glm::quat RotationFromParent() const { return parent ? parent->Rotation() * localRotation : localRotation; }
    glm::vec3 ScaleFromParent() const { return parent ? parent->LossyScale() * localScale : localScale; }
    // Changes whenever anything on this node or above it is written that a
    // read of its world pose, layer, contact group root or component hooks
    // depends on: a local transform, a parent, a layer, a group or epoch
    // root mark, hooks gained or lost. Values are never handed out twice, so
    // a node whose tree epoch still equals one seen earlier reads all of
    // these as it did then. It is the newest epoch over the node's chain of
    // epoch roots (its nearest, that one's outer, ... up to the top): every
    // write bumps one root on the chain of every node it can change with a
    // new largest value, and every change of a chain bumps a root on the
    // new chain, so the newest never goes back to an older value. The
    // chains are short: a creature's root, a creature holding it, the top.
    uint64_t TreeEpoch() const {
        const Node* r = epochRoot;
        uint64_t newest = r->treeEpoch;
        for (r = r->outer; r; r = r->outer) newest = newest < r->treeEpoch ? r->treeEpoch : newest;
        return newest;
    }
    // Asks the memory for what a read of the world pose, layer, hooks and
    // contact group touches, a while before a walk over many nodes reads it.
    void PrefetchPose() const {
        __builtin_prefetch(Line(0));
        __builtin_prefetch(Line(1));
        __builtin_prefetch(Line(2));
    }
    // Also what recomputing the cached pose writes: the world matrix, for a
    // walk over nodes that mostly moved.
    void PrefetchPoseWork() const {
        PrefetchPose();
        __builtin_prefetch(Line(3), 1);
    }
    // The second half, once the node itself is at hand: its nearest epoch
    // root (whose outer ones are few and shared by many) and its parent.
    void PrefetchAbove() const {
        __builtin_prefetch(&epochRoot->treeEpoch);
        if (parent) parent->PrefetchPose();
    }
    // What a bounds test of a root reads: its counts and seen mark, the pose
    // check, the world scale and the world matrix. Only the address is used.
    void PrefetchBoundsTest() const {
        PrefetchPose();
        __builtin_prefetch(Line(3));
    }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::mat4 LocalMatrix() const { return ComposeLocal(); }
    glm::mat4 LocalToWorld() const { return WorldMatrix(); }
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(WorldToLocal() * glm::vec4(p, 1)); }
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = glm::vec3(0, 1, 0));
    void Rotate(const glm::vec3& eulerDegrees);  // in local space

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), HooksOf<T>());
        return raw;
    }
    // For factories that know the hooks of the class they build (see HooksOf).
    Component* Attach(std::unique_ptr<Component> component, uint32_t hooks);
    // Room for the components and children a builder is about to add, so its
    // lists take one heap block each rather than growing step by step.
    void Reserve(size_t componentCount, size_t childCount) {
        components.reserve(components.size() + componentCount);
        children.reserve(children.size() + childCount);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // The hooks (HookBits) that any of its components' classes override,
    // enabled or not; a component destroyed this frame may still count.
    uint32_t ComponentHooks() const { return componentHooks; }
    // Counts components attached anywhere so far: a copy of ComponentHooks()
    // taken while this stays the same is still whole.
    static uint64_t AttachCount() { return attachCount; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (!c->IsDestroying())
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components)
            if (!c->IsDestroying())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Depth first, this node included; inactive nodes are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Node* child : children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        GetComponents<T>(out);
        for (Node* child : children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // This node, then its parent chain.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    explicit Node(Scene* owner, std::string nodeName) : scene(owner), name(std::move(nodeName)) {}

    struct WorldPose {
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
    };
    // A write costs one mark on the written node and a new write epoch for
    // its nearest epoch root; it never walks the subtree. A read checks the
    // node against its parent once per tree epoch (TreeEpoch: the parent
    // first, up to the first ancestor already checked in its own, whose
    // chain of epoch roots is the node's or a part of it): the cache is
    // recomputed when the node was marked or its parent's pose was
    // recomputed since. Epochs and pose versions come from counters that
    // never hand out a value twice, so a node moved to another tree, or
    // under another parent, never matches a stale value.
    const WorldPose& World() const {
        Check();
        return world;
    }
    const glm::mat4& WorldMatrix() const {
        Check();
        return worldMatrix;
    }
    void Check() const {
        if (checkedEpoch != TreeEpoch()) CheckWorld();
    }
    // The node's `index`th cache line (see the fields below).
    const char* Line(int index) const { return reinterpret_cast<const char*>(this) + 64 * index; }
    void CheckWorld() const;
    // Bit for bit, so that a write of -0 over 0 still counts as a change.
    template <class V>
    static bool Same(const V& a, const V& b) {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
    // The local transform as a matrix, made afresh: a matrix kept for it
    // would cost a line per node to every pose recomputed, where making it
    // costs a few products on lines already at hand.
    glm::mat4 ComposeLocal() const;
    void WorldChanged() {
        worldStale = true;
        Bump();
    }
    // A new epoch for the nearest epoch root: what is read at or below this
    // node changed.
    void Bump() { epochRoot->treeEpoch = ++epochs; }
    // After a change of parent or of a root mark: links this node and its
    // subtree, down to the next epoch roots, to their nearest epoch root;
    // `above` is the nearest one above this node (nullptr at the top).
    void LinkEpochs(Node* above);
    // A root mark changed: relinked, then bumped on the new chain of every node below.
    void MarkChanged() {
        LinkEpochs(parent ? parent->epochRoot : nullptr);
        Bump();
    }
    static inline uint64_t epochs = 0;
    static inline uint64_t poseVersions = 0;

    // The fields sit by the walks that read them, each group on its own
    // cache lines (the node is aligned to a line): a walk over many nodes
    // waits on how many distinct lines it asks for, not on how many bytes.
    //
    // Line 0, after the object's own fields: what every read of a world pose
    // checks first (the tree epoch, read on the chain of epoch roots), the
    // parent chain with the contact group mark, the bounds marks, layer and
    // hooks.
    Node* epochRoot = this;         // the nearest epoch root at or above this node
    mutable uint64_t checkedEpoch = 0;
    Node* parent = nullptr;
    uint64_t treeEpoch = ++epochs;  // on an epoch root: the last write at or below it, up to the next roots
    Node* outer = nullptr;          // on an epoch root: the nearest epoch root above it
    uint32_t componentHooks = 0;
    uint8_t layer = 0;
    bool contactGroup = false;
    bool boundsRoot = false;
    bool seen = true;
    // Line 1: the local transform and what a check against the parent reads
    // and writes, and the tag; a pose written by the animator stays on this
    // line and line 0.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable bool worldStale = true;           // this node's own local transform or parent changed
    TagId tagId = 0;                          // read by a walk beside the pose it writes
    mutable uint64_t worldVersion = 0;        // of the cached pose
    mutable uint64_t parentVersionSeen = 0;  // the parent's pose version it was computed from
    // Line 2: the cached world pose as position, rotation and scale, the
    // scene's bookkeeping, a bounds root's counts.
    mutable WorldPose world;
    Scene* scene;
    size_t sceneIndex = 0;
    uint32_t extentVersion = 0;
    uint32_t shapeVersion = 0;
    // Line 3: the cached world matrix.
    alignas(64) mutable glm::mat4 worldMatrix{1.0f};
    // Line 4: what a walk down the hierarchy and its components reads.
    alignas(64) std::vector<Node*> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false;  // set when the node joins the live scene
    bool destroying = false;
    bool everActive = false;
    bool dormant = false;  // created inside a build scope, not yet alive
    bool kept = false;     // root kept across scene loads
    bool epochMark = false;  // an epoch root below the top by its own mark (SetEpochRoot)
    // Read by look-ups and edits, never by the per-frame walks.
    std::string name;
    static inline uint64_t attachCount = 0;
};

template <class T>
T* Component::GetComponent() const {
    return node ? node->GetComponent<T>() : nullptr;
}

// Euler helpers in the engine's convention (degrees, z then x then y).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
