#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <LinearMath/btQuickprof.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/FlatBoxCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VolumeGrid.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr float kMinSize = 1e-4f;
constexpr float kBoxMargin = 0.04f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// The node's world pose as the scene caches it: a node the scene has not
// moved since its last read costs no walk up its parents.
void ReadPose(const Node* n, glm::vec3& p, glm::quat& q, glm::vec3& s) {
    p = n->Position();
    q = n->Rotation();
    s = n->LossyScale();
}

// A collider's pose. A node without children (a creature's vision, push and
// mouth volumes) has it made from its parent's cached pose and its own local
// pose (Node::PositionFromParent and its siblings, the same to the bit): its
// own cache (check marks, versions and matrices, lines the walk would read and
// write back) is left as it is, for a reader that wants it. Any other node's
// comes from its cache.
void ReadColliderPose(const Node* n, glm::vec3& p, glm::quat& q, glm::vec3& s) {
    if (!n->Parent() || n->ChildCount() != 0) return ReadPose(n, p, q, s);
    p = n->PositionFromParent();
    q = n->RotationFromParent();
    s = n->ScaleFromParent();
}

// The collider's size under a scale by its shape's own rule, called
// directly: the shape classes are final, so this is the call WorldSize makes,
// without a read of the collider's first line for its table of virtual calls.
// The sync reads only the collider's own fields and its shape's after them.
ColliderSize SizeOf(const Collider& c, const glm::vec3& scale) {
    static_assert(std::is_final_v<SphereCollider> && std::is_final_v<BoxCollider> &&
                  std::is_final_v<CapsuleCollider> && std::is_final_v<FlatBoxCollider>);
    switch (c.Shape()) {
        case ColliderShape::Sphere: return static_cast<const SphereCollider&>(c).SphereCollider::WorldSize(scale);
        case ColliderShape::Box: return static_cast<const BoxCollider&>(c).BoxCollider::WorldSize(scale);
        case ColliderShape::Capsule: return static_cast<const CapsuleCollider&>(c).CapsuleCollider::WorldSize(scale);
        case ColliderShape::FlatBox: return static_cast<const FlatBoxCollider&>(c).FlatBoxCollider::WorldSize(scale);
    }
    return c.WorldSize(scale);
}

Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

// Collision object user fields: index = layer, index2 = trigger flag.
int LayerOf(const btCollisionObject* o) { return o->getUserIndex(); }
bool TriggerOf(const btCollisionObject* o) { return o->getUserIndex2() != 0; }

std::unique_ptr<btCollisionShape> MakeShape(const ColliderSize& s) {
    switch (s.shape) {
        case ColliderShape::Sphere: return std::make_unique<btSphereShape>(1.0f);
        case ColliderShape::Capsule:
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(1.0f, 1.0f);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(1.0f, 1.0f);
            return std::make_unique<btCapsuleShape>(1.0f, 1.0f);
        case ColliderShape::Box:
        case ColliderShape::FlatBox: break;
    }
    return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

// The margin a box's shape keeps inside its size: its edges and corners are
// rounded by it.
float BoxRounding(const ColliderSize& s) {
    if (s.shape != ColliderShape::Box && s.shape != ColliderShape::FlatBox) return 0.0f;
    glm::vec3 half = glm::max(s.halfExtents, glm::vec3(kMinSize));
    return std::min(kBoxMargin, 0.5f * std::min(half.x, std::min(half.y, half.z)));
}

// Sizes are baked into the shape (local scaling stays 1), so scale changes
// cost no allocation.
void Resize(btCollisionShape* shape, const ColliderSize& s) {
    switch (s.shape) {
        case ColliderShape::Sphere:
            static_cast<btSphereShape*>(shape)->setUnscaledRadius(std::max(s.halfExtents.x, kMinSize));
            return;
        case ColliderShape::Capsule: {
            float r = std::max(s.halfExtents.x, kMinSize);
            btVector3 dims(r, r, r);
            dims[s.axis] = std::max(s.halfExtents.y, 0.0f);
            auto* capsule = static_cast<btCapsuleShape*>(shape);
            capsule->setImplicitShapeDimensions(dims);
            capsule->setLocalScaling(btVector3(1, 1, 1));  // refreshes the margin (the radius)
            return;
        }
        case ColliderShape::Box:
        case ColliderShape::FlatBox: {
            glm::vec3 half = glm::max(s.halfExtents, glm::vec3(kMinSize));
            float margin = BoxRounding(s);
            shape->setMargin(margin);
            static_cast<btBoxShape*>(shape)->setImplicitShapeDimensions(ToBt(half - glm::vec3(margin)));
            return;
        }
    }
}

// The library's narrow phase runs only for pairs that collide physically:
// layers that meet, on different nodes outside one contact group, no trigger
// among them (trigger pairs come from the volume grid) and a simulated body
// among them.
struct PairFilter : btOverlapFilterCallback {
    const uint32_t* masks = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (TriggerOf(a) || TriggerOf(b)) return false;
        if (!(masks[LayerOf(a)] & LayerBit(LayerOf(b)))) return false;
        if (ColliderOf(a)->ContactGroup() == ColliderOf(b)->ContactGroup()) return false;  // one node or one contact group
        return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    // A collider in the world and what was last synced from it.
    struct Entry {
        Collider* collider = nullptr;
        Node* node = nullptr;
        Rigidbody* body = nullptr;  // when this collider carries a rigid body
        std::unique_ptr<btCollisionShape> shape;  // with the object, made along with it
        // A btRigidBody while simulated; none for a trigger that is not
        // simulated (its pairs and rays need only the volume grid).
        std::unique_ptr<btCollisionObject> object;
        ColliderSize size;
        glm::vec3 position{0.0f};  // node pose last synced or written back
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 center{0.0f};
        float mass = 0.0f;
        int layer = 0;
        bool trigger = false;
        bool simulated = false;
        bool gravity = true;
        bool fresh = true;  // joined since the last step
        uint64_t treeEpoch = 0;  // the node's tree epoch at the last full sync
        bool resting = false;    // the last sync found its tree unwritten
        bool leaf = false;       // its node had a parent and no children at the last full sync
        // The box the library holds for the object: the shape's own bounds,
        // or, while no simulated body is in the world, the bounds of an
        // earlier pose (see HoldLoose).
        ShapeBounds held;
        bool heldLoose = false;
        // Out of the held box: rays look for it in `detached` of this layer,
        // at this place.
        int32_t detachedAt = -1;
        uint8_t detachedLayer = 0;
        // The object's transform lags the synced pose (loose bounds only).
        bool transformLags = false;
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    std::vector<Entry> entries;  // contiguous: the step walks them in order
    // Beside the entries, by the same index: what the contact pass reads.
    // A candidate's exact test reads one placed record per side, a line
    // each; the sides are read only for the pairs that overlap.
    struct alignas(64) PlacedVolume {
        PlacedShape shape;
        const Node* group = nullptr;
    };
    static_assert(sizeof(PlacedVolume) == 64);
    std::vector<GridVolume> volumes;
    std::vector<PlacedVolume> placed;
    std::vector<ContactSide> sides;
    VolumeGrid grid;
    std::vector<VolumePair> candidates;  // kept: no allocation per step
    // The overlapping pairs of the last step, by slot: a pair of two volumes
    // that have not moved since overlaps still.
    std::vector<VolumePair> overlapping;
    // Volumes marked moved since the last contact pass, as a list and as
    // bits by slot (a bit is set while its slot is listed; the bits stay
    // in cache where the volumes would not).
    std::vector<uint32_t> movedSlots;
    std::vector<uint64_t> movedBits;
    ContactTracker contacts;
    std::vector<Ref<Collider>> joined;  // added since the last step
    std::vector<btCollisionObject*> moves;  // colliders moved by this step's sync (not simulated)
    bool stepping = false;
    // The last step had no simulated body: this step's moved solids keep
    // loose bounds in the library (see MoveBounds).
    bool looseBounds = false;
    // By layer: the slots of solids whose shape left the box the library
    // holds for them (see HoldLoose).
    std::vector<uint32_t> detached[32];

    // Every cache line the sync reads of a collider: from its content fields
    // through the world's own fields at the end of the base and the shape's
    // size fields just after them (a few floats; see SizeOf). The component
    // base before them is not read: one or two lines, wherever the heap
    // placed the collider.
    static void PrefetchCollider(const Collider* c) {
        constexpr uintptr_t kLine = 64, kShapeFields = 16;
        uintptr_t from = reinterpret_cast<uintptr_t>(&c->isTrigger) & ~(kLine - 1);
        uintptr_t to = reinterpret_cast<uintptr_t>(&c->group + 1) + kShapeFields;
        for (uintptr_t line = from; line < to; line += kLine) __builtin_prefetch(reinterpret_cast<const void*>(line));
    }

    // Sync outside a step, for queries: the broad phase bounds are refreshed
    // now, and the entry still counts as new for the next step's pairs.
    void SyncNow(Entry& e) {
        bool fresh = e.fresh;
        Sync(e, false);
        e.fresh = fresh;
        if (e.object && !e.simulated && e.transformLags) e.object->setWorldTransform(ObjectTransform(e));
        if (e.object) {
            world.updateSingleAabb(e.object.get());
            HoldExact(e);
        }
    }

    PlacedShape Placed(const Entry& e) const {
        return {e.size, e.position + e.rotation * (e.center * e.scale), e.rotation, BoxRounding(e.size)};
    }

    GridVolume VolumeOf(const Entry& e, const PlacedShape& shape) const {
        return {BoundsOf(shape), LayerBit(e.layer), filter.masks[e.layer & 31], e.trigger};
    }
    bool Moved(uint32_t slot) const { return (movedBits[slot >> 6] >> (slot & 63)) & 1; }
    void MarkMoved(uint32_t slot) {
        if (size_t(slot >> 6) >= movedBits.size()) movedBits.resize((slot >> 6) + 1, 0);
        uint64_t& word = movedBits[slot >> 6];
        const uint64_t bit = uint64_t(1) << (slot & 63);
        if (word & bit) return;
        word |= bit;
        movedSlots.push_back(slot);
    }
    // Written whole, without a read of the old records.
    void PlaceVolume(const Entry& e) {
        size_t slot = size_t(e.collider->slot);
        const PlacedShape shape = Placed(e);
        placed[slot] = {shape, e.collider->group};
        volumes[slot] = VolumeOf(e, shape);  // marked moved
        MarkMoved(uint32_t(slot));
    }

    btTransform ObjectTransform(const Entry& e) const {
        btTransform t;
        t.setRotation(ToBt(e.rotation));
        t.setOrigin(ToBt(e.position + e.rotation * (e.center * e.scale)));
        return t;
    }

    void AddObject(Entry& e) {
        btCollisionObject* o = e.object.get();
        if (e.simulated)
            world.addRigidBody(static_cast<btRigidBody*>(o));
        else
            world.addCollisionObject(o);
    }

    void RemoveObject(Entry& e) {
        if (!e.object) return;
        if (e.simulated)
            world.removeRigidBody(static_cast<btRigidBody*>(e.object.get()));
        else
            world.removeCollisionObject(e.object.get());
    }

    // Builds the collision object for the entry's current state.
    void MakeObject(Entry& e, const glm::vec3& velocity, const glm::vec3& spin) {
        e.simulated = e.body && !e.body->isKinematic;
        if (e.trigger && !e.simulated) {
            e.object.reset();
            return;
        }
        if (!e.shape) {
            e.shape = MakeShape(e.size);
            Resize(e.shape.get(), e.size);
        }
        if (e.simulated) {
            e.mass = std::max(e.body->mass, 1e-4f);
            e.gravity = e.body->useGravity;
            btVector3 inertia(0, 0, 0);
            e.shape->calculateLocalInertia(e.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(e.mass, nullptr, e.shape.get(), inertia);
            info.m_startWorldTransform = ObjectTransform(e);
            info.m_linearDamping = std::clamp(e.body->drag, 0.0f, 1.0f);
            info.m_angularDamping = std::clamp(e.body->angularDrag, 0.0f, 1.0f);
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setLinearVelocity(ToBt(velocity));
            rb->setAngularVelocity(ToBt(spin));
            e.object = std::move(rb);
        } else {
            // Room for every solid of its layer to be detached (HoldLoose),
            // made here, where a collider joins or is rebuilt, so that steps
            // allocate nothing when it goes.
            std::vector<uint32_t>& list = detached[e.layer & 31];
            if (list.capacity() <= entries.size()) list.reserve(entries.size() + entries.size() / 2 + 16);
            e.object = std::make_unique<btCollisionObject>();
            e.object->setCollisionShape(e.shape.get());
            e.object->setWorldTransform(ObjectTransform(e));
            e.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        btCollisionObject* o = e.object.get();
        o->setUserPointer(e.collider);
        o->setUserIndex(e.layer);
        o->setUserIndex2(e.trigger ? 1 : 0);
        if (e.trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (e.simulated) {
            auto* rb = static_cast<btRigidBody*>(o);
            rb->setFlags(e.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
            AddObject(e);
            if (!e.gravity) rb->setGravity(btVector3(0, 0, 0));
        } else {
            AddObject(e);
        }
    }

    void Rebuild(Entry& e, bool reshape) {
        glm::vec3 v{0.0f}, w{0.0f};
        if (e.simulated) {
            auto* rb = static_cast<btRigidBody*>(e.object.get());
            v = ToGlm(rb->getLinearVelocity());
            w = ToGlm(rb->getAngularVelocity());
        } else if (e.body) {
            v = e.body->velocity;
            w = e.body->angularVelocity;
        }
        RemoveObject(e);
        if (reshape) {
            e.object.reset();
            e.shape.reset();  // made anew for the new axis when the library needs it
        }
        MakeObject(e, v, w);
    }

    // Reads the node and collider; moves, resizes or rebuilds what changed.
    void Sync(Entry& e, bool refreshAll) {
        Node* n = e.node;
        Collider* c = e.collider;
        // A resting node (its tree unwritten since the last sync) has the
        // pose, layer, group and hooks it had then: only the collider's own
        // fields are looked at, which is all standing scenery needs each
        // step.
        const uint64_t epoch = n->TreeEpoch();
        if (epoch == e.treeEpoch && !refreshAll && !e.fresh && !e.simulated && (!e.body || e.body->isKinematic) &&
            c->center == e.center && c->isTrigger == e.trigger && SizeOf(*c, e.scale) == e.size) {
            if (e.object && !looseBounds) e.object->setActivationState(ISLAND_SLEEPING);
            e.resting = true;
            return;
        }
        e.treeEpoch = epoch;
        e.resting = false;
        e.leaf = n->Parent() && n->ChildCount() == 0;
        glm::vec3 p, s;
        glm::quat q;
        ReadColliderPose(n, p, q, s);
        const Node* group = n->ContactGroupRoot();
        // What stayed the same is not written again: a line left clean needs
        // no write back to memory, and most entries change nothing.
        uint32_t& hooks = sides[size_t(c->slot)].hooks;
        if (hooks != n->ComponentHooks()) hooks = n->ComponentHooks();
        bool moved = e.fresh || p != e.position || q != e.rotation || s != e.scale || c->center != e.center;
        if (moved) {
            e.fresh = false;
            e.position = p;
            e.rotation = q;
            e.scale = s;
            e.center = c->center;
        }

        ColliderSize size = SizeOf(*c, s);
        bool resized = !(size == e.size);
        bool reshape = size.axis != e.size.axis;  // a capsule turned to another axis
        if (resized) {
            e.size = size;
            if (!reshape && e.shape) Resize(e.shape.get(), size);
        }
        bool wantSimulated = e.body && !e.body->isKinematic;
        // A collider moved into or out of a contact group drops its old pairs.
        bool regroup = group != c->group;
        if (regroup) c->group = group;
        bool rebuild = refreshAll || reshape || regroup || wantSimulated != e.simulated || n->Layer() != e.layer ||
                       c->isTrigger != e.trigger;
        if (e.simulated && !rebuild) {
            Rigidbody* b = e.body;
            rebuild = b->useGravity != e.gravity || std::max(b->mass, 1e-4f) != e.mass;
        }
        if (rebuild) {
            e.layer = n->Layer();
            e.trigger = c->isTrigger;
            Rebuild(e, reshape);
        } else if (e.simulated) {
            auto* rb = static_cast<btRigidBody*>(e.object.get());
            if (resized) {
                btVector3 inertia(0, 0, 0);
                e.shape->calculateLocalInertia(e.mass, inertia);
                rb->setMassProps(e.mass, inertia);
                rb->updateInertiaTensor();
            }
            if (moved || resized) {  // moved by code: teleport, keep the velocity
                rb->setWorldTransform(ObjectTransform(e));
                rb->activate(true);
            }
        } else if (!e.object) {
        } else if (looseBounds) {
            if (moved || resized) e.transformLags = true;
        } else if (moved || resized) {
            e.object->setWorldTransform(ObjectTransform(e));
            e.object->setActivationState(ACTIVE_TAG);
            if (stepping) moves.push_back(e.object.get());
        } else {
            // Unmoved: skip its bounds update; pairs with a moving partner still run.
            e.object->setActivationState(ISLAND_SLEEPING);
        }
        if (moved || resized || rebuild) {
            PlaceVolume(e);
            // The library takes the exact bounds of a rebuilt object, and of
            // a moved one whose transform it was given (they are what a later
            // step's loose bounds are measured against).
            if (rebuild || !e.transformLags)
                HoldExact(e);
            else
                HoldLoose(e);
        }
        if (e.simulated) ApplyPushes(e);
    }

    // The library computed the object's bounds from its transform; ours are
    // inside them.
    void HoldExact(Entry& e) {
        e.held = volumes[size_t(e.collider->slot)].bounds;
        e.heldLoose = false;
        e.transformLags = false;
        if (e.detachedAt >= 0) Attach(e);
    }

    // While no simulated body is in the world the library's tree serves only
    // rays, whose hits are tested on our own shapes: its box for a moved
    // solid is left as it was. A solid whose shape leaves that box is listed
    // by its layer for rays to test by its own bounds (detached) until
    // bodies come back; the library's tree is not touched again for it.
    void HoldLoose(Entry& e) {
        e.heldLoose = true;
        if (e.detachedAt >= 0) return;
        const ShapeBounds& b = volumes[size_t(e.collider->slot)].bounds;
        if (glm::all(glm::greaterThanEqual(b.lo, e.held.lo)) && glm::all(glm::lessThanEqual(b.hi, e.held.hi))) return;
        e.detachedLayer = uint8_t(e.layer & 31);
        std::vector<uint32_t>& list = detached[e.detachedLayer];
        e.detachedAt = int32_t(list.size());
        list.push_back(uint32_t(e.collider->slot));
    }

    // Off its layer's detached list (the last one takes its place).
    void Attach(Entry& e) {
        std::vector<uint32_t>& list = detached[e.detachedLayer];
        const uint32_t last = list.back();
        list[size_t(e.detachedAt)] = last;
        entries[last].detachedAt = e.detachedAt;
        list.pop_back();
        e.detachedAt = -1;
    }

    // Before a step with simulated bodies: every solid's transform and
    // bounds exact again, as the body pairs need them. Solids that moved, or
    // hold loose bounds, are awake for the library's bounds update; the rest
    // sleep through it.
    void TightenBounds() {
        for (Entry& e : entries) {
            if (!e.object || e.simulated) continue;
            if (e.transformLags || e.heldLoose) {
                e.object->setWorldTransform(ObjectTransform(e));
                e.object->setActivationState(ACTIVE_TAG);
                HoldExact(e);
            } else {
                e.object->setActivationState(ISLAND_SLEEPING);
            }
        }
    }

    void ApplyPushes(Entry& e) {
        Rigidbody* b = e.body;
        auto* rb = static_cast<btRigidBody*>(e.object.get());
        rb->setDamping(std::clamp(b->drag, 0.0f, 1.0f), std::clamp(b->angularDrag, 0.0f, 1.0f));
        bool push = false;
        if (b->velocitySet) {
            rb->setLinearVelocity(ToBt(b->velocity));
            rb->setAngularVelocity(ToBt(b->angularVelocity));
            b->velocitySet = false;
            push = true;
        }
        if (b->impulse != glm::vec3(0.0f)) {
            rb->applyCentralImpulse(ToBt(b->impulse));
            b->impulse = glm::vec3(0.0f);
            push = true;
        }
        if (b->force != glm::vec3(0.0f)) {
            rb->applyCentralForce(ToBt(b->force));
            b->force = glm::vec3(0.0f);
            push = true;
        }
        if (push) rb->activate(true);
    }

    void WriteBack(Entry& e) {
        auto* rb = static_cast<btRigidBody*>(e.object.get());
        Rigidbody* b = e.body;
        b->velocity = ToGlm(rb->getLinearVelocity());
        b->angularVelocity = ToGlm(rb->getAngularVelocity());
        if (!rb->isActive()) return;
        const btTransform& t = rb->getWorldTransform();
        glm::quat q = glm::normalize(ToGlm(t.getRotation()));
        glm::vec3 p = ToGlm(t.getOrigin()) - q * (e.center * e.scale);
        e.node->SetRotation(q);
        e.node->SetPosition(p);
        // Remember what the node reports, so the next sync sees no teleport.
        ReadPose(e.node, e.position, e.rotation, e.scale);
        PlaceVolume(e);
    }

    // Broad phase candidates of a ray, tested exactly against our own shapes.
    struct RayWalker : btDbvt::ICollide {
        Impl* impl = nullptr;
        glm::vec3 origin{0.0f}, dir{0.0f};
        float best = 0.0f;
        uint32_t mask = kAllLayers;
        bool triggers = false;
        Entry* hit = nullptr;
        glm::vec3 normal{0.0f};
        void Process(const btDbvtNode* leaf) override {
            auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!(mask & LayerBit(LayerOf(o))) || (!triggers && TriggerOf(o))) return;
            Test(impl->entries[size_t(ColliderOf(o)->slot)]);
        }
        void Test(Entry& e) {
            glm::vec3 center = e.position + e.rotation * (e.center * e.scale);
            float t;
            glm::vec3 n;
            // Of two hits at one distance the older collider wins, whatever
            // order the library's tree gives them.
            if (RayShape(e.size, center, e.rotation, origin, dir, best, t, n) &&
                (!hit || t < best || (t == best && e.collider->Id() < hit->collider->Id()))) {
                best = t;
                hit = &e;
                normal = n;
            }
        }
        // Whether the ray passes through the bounds before the best hit.
        bool Crosses(const ShapeBounds& b, const glm::vec3& inverse) const {
            float enter = 0.0f, leave = best;
            for (int i = 0; i < 3 && enter <= leave; ++i) {
                if (dir[i] == 0.0f) {
                    if (origin[i] < b.lo[i] || origin[i] > b.hi[i]) leave = -1.0f;
                    continue;
                }
                float t0 = (b.lo[i] - origin[i]) * inverse[i], t1 = (b.hi[i] - origin[i]) * inverse[i];
                enter = std::max(enter, std::min(t0, t1));
                leave = std::min(leave, std::max(t0, t1));
            }
            return enter <= leave;
        }
        glm::vec3 Inverse() const {
            glm::vec3 inverse;
            for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == 0.0f ? kUnlimited : 1.0f / dir[i];
            return inverse;
        }
        // The triggers outside the library's trees, by their bounds.
        void WalkVolumes() {
            const glm::vec3 inverse = Inverse();
            for (size_t k = 0; k < impl->volumes.size(); ++k) {
                const GridVolume& v = impl->volumes[k];
                if (!v.trigger || !(mask & v.layerBit)) continue;
                if (Crosses(v.bounds, inverse) && !impl->entries[k].object) Test(impl->entries[k]);
            }
        }
        // The solids that left the boxes the library holds, by their bounds.
        void WalkDetached() {
            const glm::vec3 inverse = Inverse();
            for (uint32_t layer = 0; layer < 32; ++layer) {
                if (!(mask & LayerBit(int(layer)))) continue;
                for (uint32_t slot : impl->detached[layer]) {
                    Entry& e = impl->entries[slot];
                    if ((triggers || !e.trigger) && Crosses(impl->volumes[slot].bounds, inverse)) Test(e);
                }
            }
        }
    };
    btAlignedObjectArray<const btDbvtNode*> rayStack;  // kept: no allocation per ray

    // Without simulated bodies the library finds no pairs (the filter keeps
    // none), so its broad phase only needs the moved colliders' bounds for
    // rays: the pair search over every moving collider, and the shuffling of
    // resting ones between its trees (which allocates when they move again),
    // are skipped. After a step without bodies the next one's moved solids
    // even keep loose bounds (HoldLoose), and their transforms wait until
    // bodies come (TightenBounds).
    //
    // Meanwhile each moved bound's pairs are left for later: the next step
    // with simulated bodies searches the whole trees once, then goes back to
    // finding a moved bound's pairs as it moves.
    void MoveBounds() {
        broadphase.m_deferedcollide = true;
        for (btCollisionObject* o : moves) world.updateSingleAabb(o);
        // The library's own pair search keeps the tree of moving bounds tidy
        // a little each step; so does this.
        broadphase.m_sets[0].optimizeIncremental(1);
    }

    // Trigger pairs of the poses just synced: the grid's candidates (layers
    // that meet), kept outside one contact group where the shapes overlap.
    // Pairs of two volumes that stayed put (pose, size, layer and group) are
    // taken from the last step without a look.
    void GatherContacts() {
        grid.FindPairs(volumes, candidates);
        size_t n = volumes.size(), kept = 0;
        for (const VolumePair& pair : overlapping)
            if (pair.b < n && !Moved(pair.a) && !Moved(pair.b)) overlapping[kept++] = pair;
        overlapping.resize(kept);
        // The placed records are met in no order: each pair asks for the
        // lines of its two some pairs ahead.
        constexpr size_t kAhead = 16;
        for (size_t k = 0; k < candidates.size(); ++k) {
            if (k + kAhead < candidates.size()) {
                __builtin_prefetch(&placed[candidates[k + kAhead].a]);
                __builtin_prefetch(&placed[candidates[k + kAhead].b]);
            }
            const VolumePair pair = candidates[k];
            const PlacedVolume& a = placed[pair.a];
            const PlacedVolume& b = placed[pair.b];
            if (a.group == b.group) continue;  // one node or one contact group
            if (ShapesOverlap(a.shape, b.shape)) overlapping.push_back(pair);
        }
        // The sides are read by slot, out of order: ask for them a few pairs ahead.
        constexpr size_t kSidesAhead = 8;
        for (size_t k = 0, count = overlapping.size(); k < count; ++k) {
            if (k + kSidesAhead < count) {
                __builtin_prefetch(&sides[overlapping[k + kSidesAhead].a]);
                __builtin_prefetch(&sides[overlapping[k + kSidesAhead].b]);
            }
            contacts.AddOverlap(sides[overlapping[k].a], sides[overlapping[k].b]);
        }
        for (uint32_t slot : movedSlots) {
            if (slot < n) volumes[slot].moved = false;
            movedBits[slot >> 6] &= ~(uint64_t(1) << (slot & 63));
        }
        movedSlots.clear();
    }
};

void NoProfileEnter(const char*) {}
void NoProfileLeave() {}

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def) : impl(std::make_unique<Impl>()), gravity(def.gravity) {
    // The library's built-in profiler reads the clock in every query and step.
    btSetCustomEnterProfileZoneFunc(NoProfileEnter);
    btSetCustomLeaveProfileZoneFunc(NoProfileLeave);
    std::fill(std::begin(layerMasks), std::end(layerMasks), kAllLayers);
    impl->filter.masks = layerMasks;
    impl->world.getPairCache()->setOverlapFilterCallback(&impl->filter);
    impl->world.setForceUpdateAllAabbs(false);
    // Stretch each moving volume's bounds along its motion by its own half
    // size, so a steadily moving trigger touches the tree every few steps
    // rather than every step.
    impl->broadphase.setVelocityPrediction(1.0f);
    impl->world.setGravity(ToBt(gravity));
    if (!current) current = this;
}

PhysicsWorld::~PhysicsWorld() {
    phase.Reset();
    for (auto& e : impl->entries) {
        impl->RemoveObject(e);
        e.collider->world = nullptr;
        e.collider->slot = -1;
        if (e.body) e.body->bodyCollider = nullptr;
    }
    impl->entries.clear();
    impl->volumes.clear();
    impl->placed.clear();
    impl->sides.clear();
    impl->overlapping.clear();
    for (auto& list : impl->detached) list.clear();
    impl->contacts.Clear();
    if (current == this) current = nullptr;
}

void PhysicsWorld::RegisterContentTypes() {
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<FlatBoxCollider>("FlatBoxCollider");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    AssetTypes::Register<PhysicsSettings>("PhysicsSettings");
}

void PhysicsWorld::Install(FrameLoop& app) {
    phase = app.OnPhase(FramePhase::PhysicsWorld, [this] { Step(); });
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity = g;
    impl->world.setGravity(ToBt(g));
    // The library passes the change only to awake bodies; bodies at rest
    // take it too and wake up, or they would hang in the old pull.
    for (auto& e : impl->entries)
        if (e.simulated) {
            auto* rb = static_cast<btRigidBody*>(e.object.get());
            rb->setGravity(e.gravity ? ToBt(g) : btVector3(0, 0, 0));
            rb->activate(true);
        }
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool meet) {
    a &= 31;
    b &= 31;
    uint32_t before = layerMasks[a];
    if (meet) {
        layerMasks[a] |= LayerBit(b);
        layerMasks[b] |= LayerBit(a);
    } else {
        layerMasks[a] &= ~LayerBit(b);
        layerMasks[b] &= ~LayerBit(a);
    }
    if (layerMasks[a] != before) matrixChanged = true;
}

void PhysicsWorld::SetCollisionMask(int layer, uint32_t mask) {
    for (int other = 0; other < 32; ++other) SetLayersCollide(layer, other, (mask & LayerBit(other)) != 0);
}

void PhysicsWorld::Step(float delta) {
    if (impl->stepping || impl->contacts.Delivering()) {
        Log::Error("PhysicsWorld::Step called from inside a contact callback; step from the frame loop instead");
        return;
    }
    float dt = delta < 0.0f ? Time::PhysicsDelta() : delta;
    impl->stepping = true;
    // Sync may rebuild entries but never adds or removes them.
    uint64_t hooksStamp = Node::AttachCount();
    bool refreshAll = matrixChanged;
    matrixChanged = false;
    impl->joined.clear();
    impl->moves.clear();
    size_t simulated = 0;
    if (impl->looseBounds) impl->broadphase.m_deferedcollide = true;
    // Each entry reads its node and collider, far apart in memory: they are
    // asked for some entries ahead, the node's tree and parent a few later.
    constexpr size_t kAhead = 12, kAboveAhead = 4;
    auto& entries = impl->entries;
    for (size_t i = 0, count = entries.size(); i < count; ++i) {
        if (i + kAhead < count) {
            const Impl::Entry& ahead = entries[i + kAhead];
            // One that moved last step likely moves again: its pose is
            // recomputed, which reads and writes its matrices too. A leaf's
            // is made from its local pose instead (ReadColliderPose), on the
            // lines PrefetchPose asks for.
            if (ahead.resting || ahead.leaf)
                ahead.node->PrefetchPose();
            else
                ahead.node->PrefetchPoseWork();
            Impl::PrefetchCollider(ahead.collider);
            if (ahead.body) __builtin_prefetch(&ahead.body->isKinematic);
        }
        if (i + kAboveAhead < count) entries[i + kAboveAhead].node->PrefetchAbove();
        impl->Sync(entries[i], refreshAll);
        simulated += entries[i].simulated;
    }
    if (simulated > 0 && impl->looseBounds) impl->TightenBounds();
    impl->looseBounds = simulated == 0;
    // Before the world moves simulated bodies: contacts are those of the
    // poses the step starts from.
    impl->GatherContacts();
    // Without simulated bodies only collision detection is needed; the
    // dynamics pass would still sort every object into islands.
    if (simulated == 0) {
        impl->MoveBounds();
    } else {
        if (dt > 0.0f)
            impl->world.stepSimulation(dt, 0, dt);
        else
            impl->world.performDiscreteCollisionDetection();
        // The first step with bodies after steps without searched the whole
        // trees for pairs; from now on each move finds its own.
        impl->broadphase.m_deferedcollide = false;
    }
    if (simulated > 0)
        for (auto& e : impl->entries)
            if (e.simulated) impl->WriteBack(e);
    impl->stepping = false;
    ++steps;
    impl->contacts.Deliver(hooksStamp);
}

void PhysicsWorld::Add(Collider& c) {
    Impl::Entry e;
    e.collider = &c;
    e.node = c.GetNode();
    ReadPose(e.node, e.position, e.rotation, e.scale);
    e.center = c.center;
    e.layer = e.node->Layer();
    e.trigger = c.isTrigger;
    e.size = c.WorldSize(e.scale);
    Rigidbody* body = e.node->GetComponent<Rigidbody>();
    if (body && body->IsActiveAndEnabled() && !body->bodyCollider) {
        e.body = body;
        body->bodyCollider = &c;
    }
    c.world = this;
    c.group = e.node->ContactGroupRoot();
    c.slot = int(impl->entries.size());
    impl->MakeObject(e, body ? body->velocity : glm::vec3(0.0f), body ? body->angularVelocity : glm::vec3(0.0f));
    impl->placed.push_back({impl->Placed(e), c.group});
    impl->sides.push_back({c.Id(), &c, e.node->ComponentHooks(), &c, e.node});
    impl->volumes.push_back(impl->VolumeOf(e, impl->placed.back().shape));
    impl->MarkMoved(uint32_t(impl->volumes.size() - 1));
    e.held = impl->volumes.back().bounds;
    impl->entries.push_back(std::move(e));
    impl->joined.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c, bool deliverExits) {
    auto& entries = impl->entries;
    size_t index = size_t(c.slot);
    if (entries[index].detachedAt >= 0) impl->Attach(entries[index]);
    Impl::Entry gone = std::move(entries[index]);
    impl->RemoveObject(gone);
    if (index + 1 != entries.size()) {
        entries[index] = std::move(entries.back());
        entries[index].collider->slot = int(index);
        if (const Impl::Entry& e = entries[index]; e.detachedAt >= 0)
            impl->detached[e.detachedLayer][size_t(e.detachedAt)] = uint32_t(index);
        impl->volumes[index] = impl->volumes.back();
        impl->volumes[index].moved = true;  // the last step's pairs name it by its old slot
        impl->MarkMoved(uint32_t(index));
        impl->placed[index] = impl->placed.back();
        impl->sides[index] = impl->sides.back();
    }
    entries.pop_back();
    impl->volumes.pop_back();
    impl->placed.pop_back();
    impl->sides.pop_back();
    c.world = nullptr;
    c.group = nullptr;
    c.slot = -1;
    if (Rigidbody* body = gone.body) {
        if (gone.simulated) {
            auto* rb = static_cast<btRigidBody*>(gone.object.get());
            body->velocity = ToGlm(rb->getLinearVelocity());
            body->angularVelocity = ToGlm(rb->getAngularVelocity());
        }
        body->bodyCollider = nullptr;
        if (body->IsActiveAndEnabled()) RebindBody(*body, true);  // another collider may carry it
    }
    gone.object.reset();
    gone.shape.reset();
    impl->contacts.EndContacts(c, deliverExits);
}

void PhysicsWorld::RebindBody(Rigidbody& body, bool enabled) {
    if (!enabled) {
        if (Collider* c = body.bodyCollider)
            if (c->world == this) impl->entries[size_t(c->slot)].body = nullptr;  // rebuilt at the next sync
        body.bodyCollider = nullptr;
        return;
    }
    if (body.bodyCollider) return;
    Node* node = body.GetNode();
    Collider* pick = nullptr;
    for (auto& comp : node->Components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->world != this) continue;
        if (!pick || (pick->isTrigger && !c->isTrigger)) pick = c;
    }
    if (!pick) return;
    impl->entries[size_t(pick->slot)].body = &body;
    body.bodyCollider = pick;
}

void PhysicsWorld::SyncTransforms() {
    if (impl->stepping) return;
    for (auto& e : impl->entries) impl->SyncNow(e);
    impl->joined.clear();
}

bool PhysicsWorld::RayCast(const Ray& ray, RaycastHit& hit, const RayQuery& query) {
    if (!impl->joined.empty()) {
        for (Ref<Collider>& ref : impl->joined)
            if (Collider* c = ref.Get(); c && c->world == this) impl->SyncNow(impl->entries[size_t(c->slot)]);
        impl->joined.clear();
    }
    float length = glm::length(ray.direction);
    if (!(length > 1e-12f)) return false;
    glm::vec3 dir = ray.direction / length;
    float maxDistance = query.maxDistance;
    if (!(maxDistance < kUnlimited)) {
        // Unlimited: as far as the ray stays within the bounds of all colliders.
        btVector3 lo, hi;
        impl->broadphase.getBroadphaseAabb(lo, hi);
        auto cover = [&](const ShapeBounds& b) {
            lo.setMin(ToBt(b.lo));
            hi.setMax(ToBt(b.hi));
        };
        if (query.hitTriggers)
            for (const GridVolume& v : impl->volumes)
                if (v.trigger) cover(v.bounds);
        for (const std::vector<uint32_t>& list : impl->detached)
            for (uint32_t slot : list) cover(impl->volumes[slot].bounds);
        float far = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            float d = dir[axis];
            float o = ray.origin[axis];
            if (std::abs(d) < 1e-12f) continue;
            float t = ((d > 0 ? hi[axis] : lo[axis]) - o) / d;
            far = std::max(far, t);
        }
        maxDistance = far + 1.0f;
    }
    if (!(maxDistance > 0.0f) || impl->entries.empty()) return false;
    Impl::RayWalker walk;
    walk.impl = impl.get();
    walk.origin = ray.origin;
    walk.dir = dir;
    walk.best = maxDistance;
    walk.mask = query.layerMask;
    walk.triggers = query.hitTriggers;
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        signs[i] = inverse[i] < 0.0f;
    }
    // Both trees of the broad phase (moving and resting colliders); the
    // library's own ray walk builds a fresh stack on the heap per ray.
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * maxDistance), zero(0, 0, 0);
    for (btDbvt& tree : impl->broadphase.m_sets)
        tree.rayTestInternal(tree.m_root, from, to, inverse, signs, walk.best, zero, zero, impl->rayStack, walk);
    walk.WalkDetached();
    if (query.hitTriggers) walk.WalkVolumes();
    if (!walk.hit) return false;
    hit.collider = walk.hit->collider;
    hit.distance = walk.best;
    hit.point = ray.origin + dir * walk.best;
    hit.normal = walk.normal;
    return true;
}

bool PhysicsWorld::ScreenRayCast(const glm::vec2& screenPoint, RaycastHit& hit, const RayQuery& query) {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    return RayCast(camera->ScreenPointToRay(screenPoint), hit, query);
}

size_t PhysicsWorld::ColliderCount() const { return impl->entries.size(); }
size_t PhysicsWorld::ContactCount() const { return impl->contacts.PairCount(); }

}  // namespace engine
