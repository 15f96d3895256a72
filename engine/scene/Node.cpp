/*
 * Keeps a tree of transforms with cached world poses, plus the tags, layers and components that
 * hang on its nodes. A local write only marks its node and bumps the epoch of the nearest epoch
 * root; the next read goes through CheckWorld, which settles the parent first and rebuilds only
 * what is stale. World setters convert into the parent's space and end in the local setters, so
 * they share that marking. Activation and re-parenting are carried out by the scene, which also
 * holds the list of top-level nodes.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// Brings an angle into 0..360, 360 excluded: -90 becomes 270. Values within rounding of a full
// turn snap to 0, so a tiny negative angle does not read as 359.99999.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 359.9999f) d = 0.0f;
    return d;
}

// Every tag name handed out so far, by number. The names sit in a deque so
// that a reference from Tag() stays good while names are added, and the
// index's keys view them in place.
struct TagNames {
    // Must stay declared before ids, whose first key views names.front() while the members are
    // being initialized.
    std::deque<std::string> names{"Untagged"};
    std::unordered_map<std::string_view, Node::TagId> ids{{names.front(), 0}};
};
TagNames& Tags() {
    static TagNames tags;
    return tags;
}
}  // namespace

// The walks count lines by number (Line(), the prefetches): six of them.
static_assert(sizeof(Node) <= 6 * 64, "a node outgrew the lines its walks ask for");

Node::TagId Node::TagIdOf(std::string_view name) {
    TagNames& tags = Tags();
    if (auto found = tags.ids.find(name); found != tags.ids.end()) return found->second;
    // The size before the append is the index the new name will get, so the first name after
    // "Untagged" is 1 and Tag() can index by id.
    const TagId id = TagId(tags.names.size());
    tags.ids.emplace(tags.names.emplace_back(name), id);
    return id;
}

const std::string& Node::Tag() const { return Tags().names[tagId]; }

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    glm::quat qx = glm::angleAxis(degrees.x * kDeg, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(degrees.y * kDeg, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(degrees.z * kDeg, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // With this order the element is -sin(x), so x comes back within -90..90 before wrapping: a
    // pitch of 100 reads as 80 with y and z half a turn over. The clamp keeps rounding past 1 from
    // making asin return NaN.
    float r12 = m[2][1];
    float x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    float y, z;
    if (std::fabs(r12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 or -90, y and z turn about the same axis and only their combination
        // is known. All of it goes to y: x 90, y 50, z 20 reads back as 90, 30, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

Node::~Node() = default;

void Node::SetLayer(int value) {
    if (value < 0 || value > 31) {
        int clamped = value < 0 ? 0 : 31;
        Log::Error(Format("Node \"{0}\" was given layer {1}, outside the physics layers 0..31; it is on layer {2} now. "
                          "Use one of the layers named in content/README.md",
                          Path(), value, clamped));
        value = clamped;
    }
    if (layer == value) return;
    layer = value;
    // The tree epoch also covers the layer, so whoever kept a layer by epoch has to see a new one.
    Bump();
}

bool Node::KeptAcrossLoads() const {
    const Node* n = this;
    while (n->parent) n = n->parent;
    // Only the top node's flag counts; one set further down has no effect here.
    return n->kept;
}

void Node::SetActive(bool on) {
    if (activeSelf == on) return;
    activeSelf = on;
    // For a dormant or dying node the flag is just recorded. Likewise, under an inactive parent
    // nothing below runs, since the state in the hierarchy does not change.
    if (dormant || destroying) return;
    bool parentActive = parent ? parent->activeInHierarchy : true;
    if (on && parentActive)
        scene->SetNodeActive(this, true);
    else if (!on && activeInHierarchy)
        scene->SetNodeActive(this, false);
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent) n = n->parent;
    return n;
}

std::string Node::Path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name;
    }
    return out;
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= int(children.size())) return nullptr;
    return children[size_t(index)];
}

// Matches one path part per level, inactive children included; among children of the same name the
// first wins. An empty path gives this node itself.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (Node* c : n->children)
            if (c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        n = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

int Node::SiblingIndex() const {
    const auto& siblings = parent ? parent->children : scene->Roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : int(it - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
    auto& siblings = scene->SiblingsOf(this);
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // Clamped after the erase, so the index counts the remaining siblings: with four siblings,
    // asking for 9 gives 3, the end. This is what lets SetAsLastSibling pass a huge number.
    size_t at = size_t(std::clamp(index, 0, int(siblings.size())));
    siblings.insert(siblings.begin() + long(at), this);
}

// Strictly below: a node is not its own child, which is why SetParent tests for itself separately.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent; n; n = n->parent)
        if (n == ancestor) return true;
    return false;
}

void Node::SetParent(Node* newParent, bool keepWorldPose) {
    if (newParent == parent) return;
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error(Format("Node \"{0}\" cannot be parented under \"{1}\", which is {2}; it stays where it is. "
                          "Move \"{1}\" out of its subtree first",
                          Path(), newParent->Path(), newParent == this ? "the node itself" : "inside its own subtree"));
        return;
    }
    // Read before the move, while the old parent still defines the world pose.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    // Bounds roots above the old parent lose this subtree and those above the new one gain it, so
    // both chains are counted, one on each side of the move.
    if (parent) parent->NoteExtentChanged();
    scene->Reparent(this, newParent);
    if (parent) parent->NoteExtentChanged();
    WorldChanged();
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent scale of 4 gives a local 0.5. On an axis where the parent's
        // scale is nearly zero, the world value is taken as it is instead of dividing.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-8f ? a : a / b; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
}

glm::vec3 Node::LocalEulerAngles() const { return EulerFromQuat(localRotation); }
void Node::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

glm::mat4 Node::ComposeLocal() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

void Node::CheckWorld() const {
    // Ancestors first, so the parent's cache is right for this epoch; then one
    // product with it gives this node's pose (the products PositionFromParent
    // and its siblings make: keep them the same).
    bool stale = worldStale;
    if (parent) {
        // This call checks the parent, and through it the ancestors, so it must come before the
        // parent's pose and version are read directly below.
        const glm::mat4& upMatrix = parent->WorldMatrix();
        const WorldPose& up = parent->world;
        // The parent's pose was rebuilt since this one was made, or it is another parent. If a
        // neighbour's write alone moved the epoch, the versions still match and the cached pose is
        // kept.
        if (parent->worldVersion != parentVersionSeen) stale = true;
        if (stale) {
            worldMatrix = upMatrix * ComposeLocal();
            world.rotation = up.rotation * localRotation;
            // Scales multiply per axis, so under a rotated, unevenly scaled parent this is an
            // approximation; the matrix keeps the exact product.
            world.scale = up.scale * localScale;
            world.position = glm::vec3(upMatrix * glm::vec4(localPosition, 1.0f));
            parentVersionSeen = parent->worldVersion;
        }
    } else if (stale) {
        worldMatrix = ComposeLocal();
        world.rotation = localRotation;
        world.scale = localScale;
        world.position = localPosition;
    }
    if (stale) {
        // A new version tells each child, at its own next check, that its pose is out of date; no
        // child is visited here.
        worldVersion = ++poseVersions;
        worldStale = false;
    }
    // Recorded even if nothing was stale, so further reads under this epoch skip the check.
    checkedEpoch = TreeEpoch();
}

void Node::LinkEpochs(Node* above) {
    // A node already linked as it should be has its subtree linked too: the
    // walk stops there (a creature moved whole only relinks its own root).
    if (IsEpochRoot()) {
        outer = above;
        // Nodes below already point at this root, so only its outer link needed changing.
        if (epochRoot == this) return;
        epochRoot = this;
        above = this;
    } else {
        // TreeEpoch follows outer links from epoch roots only, so a node that has lost its mark
        // drops its own and passes its subtree to the root above.
        outer = nullptr;
        if (epochRoot == above) return;
        epochRoot = above;
    }
    for (Node* child : children) child->LinkEpochs(above);
}

void Node::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent ? glm::vec3(glm::inverse(parent->WorldMatrix()) * glm::vec4(p, 1.0f)) : p);
}

void Node::SetRotation(const glm::quat& q) {
    // Takes the parent's turn off first: a world yaw of 120 under a parent yawed 90 is stored as
    // 30.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

glm::vec3 Node::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Node::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

void Node::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
    glm::vec3 dir = worldPoint - Position();
    // A target at the node's own position gives no direction, so the rotation is left alone.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 right = glm::cross(up, dir);
    // Looking straight along up leaves no sideways axis, so +x stands in: looking up with the
    // default up vector puts the node's own up at -z.
    if (glm::dot(right, right) < 1e-12f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    glm::vec3 realUp = glm::cross(dir, right);
    glm::mat3 basis(right, realUp, dir);  // columns: x, y, z axes
    SetRotation(glm::quat_cast(basis));
}

// Multiplying on the right turns about the node's own axes; on the left it would turn about the
// parent's.
void Node::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(localRotation * QuatFromEuler(eulerDegrees)); }

Component* Node::Attach(std::unique_ptr<Component> component, uint32_t hooks) {
    Component* c = component.get();
    c->node = this;
    c->hooks = hooks;
    c->activeAndEnabled = c->enabled && activeInHierarchy;
    // Only hooks the node did not have yet cost a new epoch; a second component with the same
    // hooks leaves cached reads valid.
    if ((componentHooks | hooks) != componentHooks) {
        componentHooks |= hooks;
        Bump();
    }
    ++attachCount;
    components.push_back(std::move(component));
    NoteExtentChanged();  // what a bounds root's subtree holds changed
    // Comes last, so the scene finds the component already owned by the node, with its hooks and
    // active flag set. The returned pointer does not own it.
    scene->OnComponentAttached(c);
    return c;
}

const Node* Node::ContactGroupRoot() const {
    for (const Node* n = this; n; n = n->parent)
        if (n->contactGroup) return n;
    return this;
}

}  // namespace engine
