#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ray.h"

namespace engine {

class FrameLoop;
class Collider;
class Rigidbody;

constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr uint32_t LayerBit(int layer) { return 1u << (layer & 31); }
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

struct PhysicsWorldDef {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

// What a ray cast looks for. Trigger volumes are skipped unless asked for:
// sight lines and taps go through the creatures' trigger volumes.
struct RayQuery {
    float maxDistance = kUnlimited;
    uint32_t layerMask = kAllLayers;
    bool hitTriggers = false;
};

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the length of the caller's frame
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The physics world: colliders, rigid bodies, contacts and ray casts.
//
// One world is current per process (the first one made, until it goes);
// colliders join it when enabled. Install() hooks Step() into the frame's
// physics phase, after the OnPhysicsStep hooks of each due step; tests call
// Step() themselves.
//
// A step:
//   1. colliders that code moved, resized or re-layered since the last step
//      are moved in the world (kinematic sync); simulated bodies moved by code
//      are teleported; pushes added to rigid bodies are applied;
//   2. the world steps by the physics delta;
//   3. simulated bodies are written back to their nodes;
//   4. contacts: every pair of colliders whose layers meet, that overlap and
//      of which at least one is a trigger, gets OnContactEnter in the first
//      step it overlaps, OnContactStay in each later step, and OnContactExit
//      in the first step it no longer does. Each call goes to every enabled
//      component of the collider's node whose class overrides that hook, with
//      the other collider; pairs come in order of collider ids (creation
//      order), the lower-id side first.
// A collider that leaves the world (disabled, node deactivated, destroyed)
// while overlapping ends its pairs at that moment: OnContactExit goes at once
// to both sides' enabled components, the leaving collider still readable; a
// pair whose enter was never delivered ends silently. Contact callbacks may
// destroy, disable or add colliders and components; a pair that ends during
// the walk gets no further calls in that step, and a collider added during it
// takes part from the next step. Step() refuses to run from a callback.
//
// Sizing: contact pairs come from a grid of the colliders' bounds (one
// contiguous array, binned each step into square cells over the ground plane,
// no world bounds), where a trigger looks only at the layers it meets; the
// pairs found are tested exactly on the shapes (boxes rounded by their
// collision margin, as solid boxes are). Triggers that are not simulated
// stay out of the physics library; it keeps the solid colliders, the
// simulated bodies' pairs (layers meet, no trigger, a simulated body among
// them, different nodes outside one contact group) and the rays. The grid
// looks only for pairs with a volume that moved (pose, size, layer or group)
// since the last step; a pair of two that stayed put is carried over as it
// was. Contact pairs are a sorted array (small keys sorted by radix, then the
// pairs gathered in order) diffed against the previous step's; a leaving
// collider finds its own pairs by its id (a search in the sorted pairs and in
// one list of them by the higher id) without reading any other collider; a
// side whose node does not override a hook is skipped without reading its
// collider. A collider whose node's tree was not written since its last sync
// is checked on its own fields only. While no simulated body is in the world
// the library does no pair search and serves only rays: it keeps the bounds
// it last had for a moved solid, a solid that leaves them is found by rays by
// its own bounds, and the library is told of it again when a body comes.
// Steady steps allocate nothing.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsWorldDef& def = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current() { return current; }

    // Makes the colliders ("BoxCollider", "SphereCollider", "CapsuleCollider",
    // "FlatBoxCollider"), "Rigidbody" and the "PhysicsSettings" asset known to
    // content; call once before content loads.
    static void RegisterContentTypes();

    // Runs Step() once per due physics step of the app's frames.
    void Install(FrameLoop& app);
    // One world step of `delta` seconds (the physics delta when not given).
    void Step(float delta = -1.0f);

    glm::vec3 Gravity() const { return gravity; }
    void SetGravity(const glm::vec3& g);

    // Layer collision matrix: which layers meet (all do by default; content
    // sets it with PhysicsSettings). The matrix is symmetric; a change applies
    // from the next step.
    void SetLayersCollide(int a, int b, bool meet);
    bool LayersCollide(int a, int b) const { return (layerMasks[a & 31] & LayerBit(b)) != 0; }
    // Every layer that `layer` meets.
    uint32_t CollisionMask(int layer) const { return layerMasks[layer & 31]; }
    void SetCollisionMask(int layer, uint32_t mask);

    // Nearest hit along the ray within the query's distance, mask and trigger
    // rule; the direction need not be unit length. A ray that starts inside a
    // collider does not hit that collider; of two hits at one distance the
    // older collider's counts. Colliders are where the last step
    // left them; those that joined since are taken as they are now. Call
    // SyncTransforms() first to see code moves made since the last step.
    bool RayCast(const Ray& ray, RaycastHit& hit, const RayQuery& query = {});
    // Brings every collider's pose, size and flags into the world now.
    void SyncTransforms();
    // A ray from the main camera through a screen point (pixels, origin bottom
    // left); false without a main camera.
    bool ScreenRayCast(const glm::vec2& screenPoint, RaycastHit& hit, const RayQuery& query = {});

    size_t ColliderCount() const;
    // Overlapping pairs reported by the last step.
    size_t ContactCount() const;
    long StepCount() const { return steps; }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Add(Collider& c);
    void Remove(Collider& c, bool deliverExits);
    void RebindBody(Rigidbody& body, bool enabled);

    static inline PhysicsWorld* current = nullptr;
    std::unique_ptr<Impl> impl;
    glm::vec3 gravity;
    uint32_t layerMasks[32];
    bool matrixChanged = false;
    long steps = 0;
    Subscription phase;
};

}  // namespace engine
