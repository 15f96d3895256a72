#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/demolition/Demolishable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A red crate, 2 wide, split into halves along x, in a running physics world.
struct Crate : ::testing::Test {
    Crate() {
        world.Install(host.app);
        Node* holder = host.Scene().CreateNode("Holder");
        holder->SetLocalScale({2, 1, 1});  // the size comes from the parent, as placed objects do
        body = host.Scene().CreateNode("Crate", holder);
        body->SetPosition({0, 5, 0});
        body->SetLayer(6);
        renderer = body->AddComponent<MeshRenderer>();
        renderer->mesh = Primitives::Get(PrimitiveShape::Box);
        renderer->material = red;
        collider = body->AddComponent<BoxCollider>();
        crate = body->AddComponent<Demolishable>();
        crate->pieces = {2, 1, 1};
        crate->fragmentMass = 3.0f;
    }
    std::vector<Rigidbody*> Fragments() const { return crate->FragmentRoot()->GetComponentsInChildren<Rigidbody>(); }

    testing_support::HeadlessApp host{0.02f};
    PhysicsWorld world;
    MaterialPtr red = Material::Make("Red", {1, 0, 0, 1});
    Node* body;
    MeshRenderer* renderer;
    BoxCollider* collider;
    Demolishable* crate;
};

}  // namespace

TEST_F(Crate, FractureThenResetThenFractureAgain) {
    crate->Fracture();
    ASSERT_TRUE(crate->IsFractured());
    ASSERT_NE(crate->FragmentRoot(), nullptr);
    std::vector<Rigidbody*> pieces = Fragments();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(renderer->Enabled()) << "the intact look is hidden";
    EXPECT_FALSE(collider->Enabled());
    ExpectNear(pieces[0]->GetNode()->Position(), {-0.5f, 5, 0});
    ExpectNear(pieces[1]->GetNode()->Position(), {0.5f, 5, 0});
    ExpectNear(pieces[0]->GetNode()->LossyScale(), {1, 1, 1});
    for (Rigidbody* rb : pieces) {
        EXPECT_EQ(rb->mass, 3.0f);
        EXPECT_EQ(rb->GetNode()->Layer(), 6);
        auto* look = rb->GetComponent<MeshRenderer>();
        EXPECT_EQ(look->material, red) << "fragments share the body's material";
        EXPECT_EQ(look->mesh->vertices[0].color, glm::vec4(1.0f));
    }

    host.Step(20);  // the pieces fall
    EXPECT_LT(pieces[0]->GetNode()->Position().y, 4.5f);

    crate->Reset();
    EXPECT_FALSE(crate->IsFractured());
    EXPECT_TRUE(Fragments().empty()) << "no fragment is left in the world";
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_TRUE(collider->Enabled());

    body->Parent()->SetEulerAngles({0, 90, 0});
    body->SetPosition({10, 2, 0});
    crate->Fracture();
    std::vector<Rigidbody*> again = Fragments();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again, pieces) << "the same fragment nodes serve again";
    ExpectNear(again[0]->GetNode()->Position(), {10, 2, 0.5f});  // turned a quarter about y
    ExpectNear(again[1]->GetNode()->Position(), {10, 2, -0.5f});
    EXPECT_EQ(again[0]->Velocity(), glm::vec3(0.0f)) << "a new break starts at rest";
    host.Step();
    EXPECT_FALSE(renderer->Enabled());
}

TEST_F(Crate, DestroyedFragmentIsMadeAgain) {
    crate->Fracture();
    host.Scene().Destroy(Fragments()[0]->GetNode());
    host.Step();
    crate->Reset();
    crate->Fracture();
    EXPECT_EQ(Fragments().size(), 2u);
    crate->Reset();
    host.Step();
    EXPECT_EQ(crate->FragmentRoot()->ChildCount(), 2) << "the old pieces are gone, not hidden";
}

TEST_F(Crate, FragmentRootMadeByTheBodyGoesWithIt) {
    crate->Fracture();
    Ref<Node> root = crate->FragmentRoot();
    host.Scene().Destroy(body);
    host.Step();
    EXPECT_FALSE(root);
}

TEST(Demolishable, PiecesTakeTheColourOfThePartTheyCameFrom) {
    testing_support::HeadlessApp host;
    Node* tree = host.Scene().CreateNode("Tree");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Tree";
    const Mesh& box = *Primitives::Get(PrimitiveShape::Box);
    glm::vec4 bark{0.4f, 0.25f, 0.1f, 1}, leaves{0.1f, 0.6f, 0.2f, 1};
    mesh->Append(box, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), bark);
    mesh->Append(box, glm::translate(glm::mat4(1.0f), {0, 1.5f, 0}), leaves);
    auto* r = tree->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material = Material::Make("Plain", glm::vec4(1));
    auto* d = tree->AddComponent<Demolishable>();
    d->pieces = {1, 2, 1};
    d->Fracture();
    auto renderers = d->FragmentRoot()->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0]->mesh->vertices[0].color, bark);
    EXPECT_EQ(renderers[1]->mesh->vertices[0].color, leaves);
    EXPECT_EQ(renderers[0]->mesh->name, "Tree Fragment");
}

TEST(Demolishable, BodyWithoutAMeshSaysSoAndStaysIntact) {
    testing_support::HeadlessApp host;
    LogCapture log;
    Node* n = host.Scene().CreateNode("Rock");
    auto* d = n->AddComponent<Demolishable>();
    d->Fracture();
    EXPECT_FALSE(d->IsFractured());
    EXPECT_TRUE(log.Contains("Demolishable on \"Rock\" has no mesh to break"));
    d->Reset();
}
