#include "PhysicsFixture.h"

#include <cstdint>

#include "engine/physics/RayShapes.h"

using namespace engine;

// Solids that code moves a little every step, with no simulated body about:
// what rays and simulated bodies see must be where the solids are now, not
// where the world last put its bounds for them.
class MovingSolids : public PhysicsTest {
protected:
    std::vector<Node*> solids;
    uint32_t state = 12345;

    float Unit() {  // a fixed sequence in [-1, 1]
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }

    // A row of boxes, spheres and capsules, some turned and scaled, one
    // nested under a moving parent.
    void BuildRow() {
        Node* parent = MakeNode("carrier", {0, 0, 0});
        for (int i = 0; i < 12; ++i) {
            Node* n = i == 11 ? scene.CreateNode("solid", parent) : MakeNode("solid", {0, 0, 0});
            n->SetPosition({float(i % 4) * 2.5f - 4.0f, 0.0f, float(i / 4) * 2.5f - 2.5f});
            n->SetLocalEulerAngles({0.0f, float(i) * 23.0f, float(i % 3) * 15.0f});
            if (i % 3 == 0) {
                n->AddComponent<BoxCollider>()->size = {1.0f + 0.2f * float(i), 0.8f, 0.6f};
            } else if (i % 3 == 1) {
                n->AddComponent<SphereCollider>()->radius = 0.4f + 0.05f * float(i);
            } else {
                auto* capsule = n->AddComponent<CapsuleCollider>();
                capsule->radius = 0.3f;
                capsule->height = 1.6f;
                n->SetLocalScale(glm::vec3(1.0f + 0.05f * float(i)));
            }
            solids.push_back(n);
        }
        solids.push_back(parent);  // moved too: its child follows
    }

    void Wander() {
        for (Node* n : solids) {
            n->SetPosition(n->Position() + glm::vec3(Unit(), 0.2f * Unit(), Unit()) * 0.12f);
            n->Rotate({0.0f, 4.0f * Unit(), 0.0f});
        }
    }

    // The nearest hit over every solid where the scene puts it now (the
    // older collider on a tie), tested on the shapes one by one.
    bool Nearest(const Ray& ray, RaycastHit& best, uint32_t mask = kAllLayers) {
        glm::vec3 dir = glm::normalize(ray.direction);
        bool found = false;
        for (Node* n : solids) {
            auto* c = n->GetComponent<Collider>();
            if (!c || !(mask & LayerBit(n->Layer()))) continue;
            glm::vec3 center = n->Position() + n->Rotation() * (c->center * n->LossyScale());
            float t;
            glm::vec3 normal;
            if (!RayShape(c->WorldSize(n->LossyScale()), center, n->Rotation(), ray.origin, dir, 1e6f, t, normal))
                continue;
            if (found && (t > best.distance || (t == best.distance && c->Id() > best.collider->Id()))) continue;
            best.collider = c;
            best.distance = t;
            best.normal = normal;
            found = true;
        }
        return found;
    }

    // A fan of rays across the row from all four sides and from above.
    std::vector<Ray> Rays() {
        std::vector<Ray> rays;
        for (int k = -12; k <= 12; ++k) {
            float across = float(k) * 0.45f;
            rays.push_back({{-20.0f, 0.1f * float(k % 3), across}, {1, 0, 0}});
            rays.push_back({{20.0f, -0.1f * float(k % 3), across}, {-1, 0.01f * float(k), 0}});
            rays.push_back({{across, 0.0f, -20.0f}, {0.02f * float(k), 0, 1}});
            rays.push_back({{across, 0.3f, 20.0f}, {0, 0, -1}});
            for (int j = -4; j <= 4; ++j) rays.push_back({{across, 10.0f, float(j) * 1.2f}, {0, -1, 0}});
        }
        return rays;
    }
};

TEST_F(MovingSolids, RaysHitWhatASearchOverEveryShapeFinds) {
    BuildRow();
    std::vector<Ray> rays = Rays();
    for (int step = 0; step < 80; ++step) {
        Wander();
        world.Step(0.02f);
        for (size_t r = 0; r < rays.size(); ++r) {
            RaycastHit want, got;
            bool expected = Nearest(rays[r], want);
            ASSERT_EQ(world.RayCast(rays[r], got), expected) << "step " << step << " ray " << r;
            if (!expected) continue;
            EXPECT_EQ(got.collider, want.collider) << "step " << step << " ray " << r;
            EXPECT_FLOAT_EQ(got.distance, want.distance) << "step " << step << " ray " << r;
        }
    }
}

// Solids on two layers wander while some leave the world, one every few
// steps: rays of either layer, or both, hit what a search over the shapes
// of their layers finds.
TEST_F(MovingSolids, RaysOfALayerHitItsSolidsWhileOthersLeave) {
    BuildRow();
    for (size_t i = 0; i < solids.size(); ++i) solids[i]->SetLayer(i % 2 ? 3 : 5);
    std::vector<Ray> rays = Rays();
    const uint32_t masks[] = {kAllLayers, LayerBit(3), LayerBit(5)};
    for (int step = 0; step < 60; ++step) {
        Wander();
        if (step % 7 == 6 && solids.size() > 2) {  // from the front, the middle in turn
            size_t leave = (step / 7) % 2 ? solids.size() / 2 : 0;
            scene.DestroyImmediate(solids[leave]);
            solids.erase(solids.begin() + std::ptrdiff_t(leave));
        }
        world.Step(0.02f);
        for (uint32_t mask : masks)
            for (size_t r = 0; r < rays.size(); ++r) {
                RaycastHit want, got;
                RayQuery query;
                query.layerMask = mask;
                bool expected = Nearest(rays[r], want, mask);
                ASSERT_EQ(world.RayCast(rays[r], got, query), expected) << "step " << step << " ray " << r << " mask " << mask;
                if (!expected) continue;
                EXPECT_EQ(got.collider, want.collider) << "step " << step << " ray " << r << " mask " << mask;
                // The world and the search scale the ray's direction apart.
                EXPECT_NEAR(got.distance, want.distance, 1e-5f * want.distance)
                    << "step " << step << " ray " << r << " mask " << mask;
            }
    }
}

// A body dropped after the solids moved without bodies about lands on a
// solid where it is now, and falls through where it was.
TEST_F(MovingSolids, ABodyLandsOnASolidWhereCodeMovedIt) {
    Node* slab = MakeNode("slab", {0, 0, 0});
    slab->AddComponent<BoxCollider>()->size = {2, 0.5f, 2};
    for (int step = 0; step < 60; ++step) {
        slab->SetPosition({0.1f * float(step + 1), 0, 0});
        world.Step(0.02f);
    }
    Node* onSlab = MakeNode("onSlab", {6, 2, 0});
    onSlab->AddComponent<SphereCollider>()->radius = 0.25f;
    onSlab->AddComponent<Rigidbody>();
    Node* whereItWas = MakeNode("whereItWas", {0, 2, 0});
    whereItWas->AddComponent<SphereCollider>()->radius = 0.25f;
    whereItWas->AddComponent<Rigidbody>();
    for (int step = 0; step < 100; ++step) world.Step(0.02f);
    EXPECT_NEAR(onSlab->Position().y, 0.5f, 0.05f);  // the slab's top plus the radius
    EXPECT_LT(whereItWas->Position().y, -2.0f);
}

// A solid that code moves in the step after the last body leaves, and then
// moves back where it was while bodies were about, is found by rays where it
// is, for each of the shapes.
TEST_F(MovingSolids, RaysFindASolidMovedBackAfterTheBodiesLeft) {
    for (ColliderShape shape : {ColliderShape::Box, ColliderShape::Sphere, ColliderShape::Capsule}) {
        SCOPED_TRACE(int(shape));
        Node* solid = MakeNode("solid", {0, 0, 0});
        if (shape == ColliderShape::Box)
            solid->AddComponent<BoxCollider>();
        else if (shape == ColliderShape::Sphere)
            solid->AddComponent<SphereCollider>();
        else
            solid->AddComponent<CapsuleCollider>();
        world.Step(0.02f);
        solid->SetPosition({10, 0, 0});
        world.Step(0.02f);  // without bodies
        Node* body = MakeNode("body", {0, 50, 50});
        body->AddComponent<SphereCollider>();
        body->AddComponent<Rigidbody>();
        world.Step(0.02f);  // with one
        scene.DestroyImmediate(body);
        solid->SetPosition({-10, 0, 0});
        world.Step(0.02f);  // the first without again
        solid->SetPosition({10, 0, 0});
        world.Step(0.02f);
        RaycastHit hit;
        ASSERT_TRUE(world.RayCast({{10, 10, 0}, {0, -1, 0}}, hit));
        EXPECT_EQ(hit.collider, solid->GetComponent<Collider>());
        EXPECT_FALSE(world.RayCast({{-10, 10, 0}, {0, -1, 0}}, hit));
        scene.DestroyImmediate(solid);
        world.Step(0.02f);
    }
}
