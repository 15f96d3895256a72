#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr float kMinSize = 1e-4f;
constexpr float kBoxMargin = 0.04f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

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
            float margin = std::min(kBoxMargin, 0.5f * std::min(half.x, std::min(half.y, half.z)));
            shape->setMargin(margin);
            static_cast<btBoxShape*>(shape)->setImplicitShapeDimensions(ToBt(half - glm::vec3(margin)));
            return;
        }
    }
}

// Only pairs that can matter reach the narrow phase: layers that meet, on
// different nodes, and either a trigger or a simulated body among them.
struct PairFilter : btOverlapFilterCallback {
    const uint32_t* masks = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!(masks[LayerOf(a)] & LayerBit(LayerOf(b)))) return false;
        if (ColliderOf(a)->GetNode() == ColliderOf(b)->GetNode()) return false;
        if (TriggerOf(a) || TriggerOf(b)) return true;
        return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    bool triggers;
    RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), mask(layerMask), triggers(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (mask & LayerBit(LayerOf(o))) && (triggers || !TriggerOf(o));
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    // A collider in the world and what was last synced from it.
    struct Entry {
        Collider* collider = nullptr;
        Node* node = nullptr;
        Rigidbody* body = nullptr;  // when this collider carries a rigid body
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // a btRigidBody while simulated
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
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    std::vector<std::unique_ptr<Entry>> entries;
    ContactTracker contacts;
    bool stepping = false;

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
        if (e.simulated)
            world.removeRigidBody(static_cast<btRigidBody*>(e.object.get()));
        else
            world.removeCollisionObject(e.object.get());
    }

    // Builds the collision object for the entry's current state.
    void MakeObject(Entry& e, const glm::vec3& velocity, const glm::vec3& spin) {
        e.simulated = e.body && !e.body->isKinematic;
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
            e.shape = MakeShape(e.size);
            Resize(e.shape.get(), e.size);
        }
        MakeObject(e, v, w);
    }

    // Reads the node and collider; moves, resizes or rebuilds what changed.
    void Sync(Entry& e, bool refreshAll) {
        Node* n = e.node;
        Collider* c = e.collider;
        glm::vec3 p = n->Position();
        glm::quat q = n->Rotation();
        glm::vec3 s = n->LossyScale();
        bool moved = e.fresh || p != e.position || q != e.rotation || s != e.scale || c->center != e.center;
        e.fresh = false;
        e.position = p;
        e.rotation = q;
        e.scale = s;
        e.center = c->center;

        ColliderSize size = c->WorldSize(s);
        bool resized = !(size == e.size);
        bool reshape = size.axis != e.size.axis;  // a capsule turned to another axis
        if (resized) {
            e.size = size;
            if (!reshape) Resize(e.shape.get(), size);
        }
        bool wantSimulated = e.body && !e.body->isKinematic;
        bool rebuild = refreshAll || reshape || wantSimulated != e.simulated || n->Layer() != e.layer || c->isTrigger != e.trigger;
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
        } else if (moved || resized) {
            e.object->setWorldTransform(ObjectTransform(e));
            e.object->setActivationState(ACTIVE_TAG);
        } else {
            // Unmoved: skip its bounds update; pairs with a moving partner still run.
            e.object->setActivationState(ISLAND_SLEEPING);
        }
        if (e.simulated) ApplyPushes(e);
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
        e.position = e.node->Position();
        e.rotation = e.node->Rotation();
    }

    void GatherContacts(const uint32_t* masks) {
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (!TriggerOf(a) && !TriggerOf(b)) continue;
            if (!(masks[LayerOf(a)] & LayerBit(LayerOf(b)))) continue;
            bool touching = false;
            for (int k = 0; k < m->getNumContacts() && !touching; ++k)
                touching = m->getContactPoint(k).getDistance() < 0.0f;
            if (touching) contacts.AddOverlap(*ColliderOf(a), *ColliderOf(b));
        }
    }
};

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def) : impl(std::make_unique<Impl>()), gravity(def.gravity) {
    std::fill(std::begin(layerMasks), std::end(layerMasks), kAllLayers);
    impl->filter.masks = layerMasks;
    impl->world.getPairCache()->setOverlapFilterCallback(&impl->filter);
    impl->world.setForceUpdateAllAabbs(false);
    impl->world.setGravity(ToBt(gravity));
    if (!current) current = this;
}

PhysicsWorld::~PhysicsWorld() {
    phase.Reset();
    for (auto& e : impl->entries) {
        impl->RemoveObject(*e);
        e->collider->world = nullptr;
        e->collider->slot = -1;
        if (e->body) e->body->bodyCollider = nullptr;
    }
    impl->entries.clear();
    impl->contacts.Clear();
    if (current == this) current = nullptr;
}

void PhysicsWorld::Install(App& app) {
    phase = app.OnPhase(FramePhase::PhysicsWorld, [this] { Step(); });
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity = g;
    impl->world.setGravity(ToBt(g));
    for (auto& e : impl->entries)
        if (e->simulated && !e->gravity) static_cast<btRigidBody*>(e->object.get())->setGravity(btVector3(0, 0, 0));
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
    bool refreshAll = matrixChanged;
    matrixChanged = false;
    for (auto& e : impl->entries) impl->Sync(*e, refreshAll);
    if (dt > 0.0f)
        impl->world.stepSimulation(dt, 0, dt);
    else
        impl->world.performDiscreteCollisionDetection();
    for (auto& e : impl->entries)
        if (e->simulated) impl->WriteBack(*e);
    impl->GatherContacts(layerMasks);
    impl->stepping = false;
    ++steps;
    impl->contacts.Deliver();
}

void PhysicsWorld::Add(Collider& c) {
    auto entry = std::make_unique<Impl::Entry>();
    Impl::Entry& e = *entry;
    e.collider = &c;
    e.node = c.GetNode();
    e.position = e.node->Position();
    e.rotation = e.node->Rotation();
    e.scale = e.node->LossyScale();
    e.center = c.center;
    e.layer = e.node->Layer();
    e.trigger = c.isTrigger;
    e.size = c.WorldSize(e.scale);
    e.shape = MakeShape(e.size);
    Resize(e.shape.get(), e.size);
    Rigidbody* body = e.node->GetComponent<Rigidbody>();
    if (body && body->IsActiveAndEnabled() && !body->bodyCollider) {
        e.body = body;
        body->bodyCollider = &c;
    }
    c.world = this;
    c.slot = int(impl->entries.size());
    ++c.joinCount;
    impl->MakeObject(e, body ? body->velocity : glm::vec3(0.0f), body ? body->angularVelocity : glm::vec3(0.0f));
    impl->entries.push_back(std::move(entry));
}

void PhysicsWorld::Remove(Collider& c, bool deliverExits) {
    auto& entries = impl->entries;
    size_t index = size_t(c.slot);
    std::unique_ptr<Impl::Entry> gone = std::move(entries[index]);
    impl->RemoveObject(*gone);
    if (index + 1 != entries.size()) {
        entries[index] = std::move(entries.back());
        entries[index]->collider->slot = int(index);
    }
    entries.pop_back();
    c.world = nullptr;
    c.slot = -1;
    if (Rigidbody* body = gone->body) {
        if (gone->simulated) {
            auto* rb = static_cast<btRigidBody*>(gone->object.get());
            body->velocity = ToGlm(rb->getLinearVelocity());
            body->angularVelocity = ToGlm(rb->getAngularVelocity());
        }
        body->bodyCollider = nullptr;
        if (body->IsActiveAndEnabled()) RebindBody(*body, true);  // another collider may carry it
    }
    gone.reset();
    impl->contacts.EndContacts(c, deliverExits);
}

void PhysicsWorld::RebindBody(Rigidbody& body, bool enabled) {
    if (!enabled) {
        if (Collider* c = body.bodyCollider)
            if (c->world == this) impl->entries[size_t(c->slot)]->body = nullptr;  // rebuilt at the next sync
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
    impl->entries[size_t(pick->slot)]->body = &body;
    body.bodyCollider = pick;
}

bool PhysicsWorld::RayCast(const Ray& ray, RaycastHit& hit, const RayQuery& query) {
    float length = glm::length(ray.direction);
    if (!(length > 1e-12f)) return false;
    glm::vec3 dir = ray.direction / length;
    float maxDistance = query.maxDistance;
    if (!(maxDistance < kUnlimited)) {
        // Unlimited: as far as the ray stays within the bounds of all colliders.
        btVector3 lo, hi;
        impl->broadphase.getBroadphaseAabb(lo, hi);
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
    btVector3 from = ToBt(ray.origin);
    btVector3 to = ToBt(ray.origin + dir * maxDistance);
    RayCallback cb(from, to, query.layerMask, query.hitTriggers);
    impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.collider = ColliderOf(cb.m_collisionObject);
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = ToGlm(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * maxDistance;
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
