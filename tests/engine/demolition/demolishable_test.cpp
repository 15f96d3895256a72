/*
 * Breaks bodies that carry a Demolishable into rigid fragments, puts them back together, and
 * checks the nodes, looks, colliders and log lines that result. Fracture cuts the body's mesh
 * along a grid set by pieces, switches off the body's own renderer and collider, and places the
 * fragments under FragmentRoot; Reset reverses this and keeps the fragment nodes for the next
 * break. The Crate tests run with a physics world, because they follow falling, speed and
 * collision boxes. The later tests do without one and look at geometry, colours, cut counts and an
 * authored template. Destroying a node takes effect with a frame, so tests step the host before
 * they look for what is gone.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/demolition/Demolishable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "support/HeadlessApp.h"
#include "support/VectorExpect.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

// A red crate, 2 wide, split into halves along x, in a running physics world.
struct Crate : ::testing::Test {
    // The body is a unit box under a holder of scale (2, 1, 1), so in the world it spans x -1..1
    // around (0, 5, 0). With pieces = (2, 1, 1) the cut falls at x = 0 and gives two cubes of edge
    // 1. Layer 6, the red material and mass 3 are marks the tests look for on the fragments.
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
    // Lists the fragments now in the world, lowest x first for the unturned crate. After Reset the
    // list is empty although the nodes still exist, because the search passes over inactive ones.
    // It dereferences FragmentRoot, so Fracture has to come first.
    std::vector<Rigidbody*> Fragments() const { return crate->FragmentRoot()->GetComponentsInChildren<Rigidbody>(); }

    // Members are built in this order and destroyed in reverse, so host outlives the world that is
    // installed into its app.
    testing_support::HeadlessApp host{0.02f};
    PhysicsWorld world;
    MaterialPtr red = Material::Make("Red", {1, 0, 0, 1});
    // The scene owns the node and its components; these pointers dangle once a test destroys the
    // body.
    Node* body;
    MeshRenderer* renderer;
    BoxCollider* collider;
    Demolishable* crate;
};

// Counts how often its node leaves the world.
struct SwitchOffCounter : Component {
    // Rises when the node is switched off, so a break done as Reset plus a fresh Fracture would
    // leave at least 1 here.
    int count = 0;
    void OnDisable() override { ++count; }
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
        // fragmentMass is the mass of each piece, not a total shared out: two pieces weigh 3 + 3.
        EXPECT_EQ(rb->mass, 3.0f);
        EXPECT_EQ(rb->GetNode()->Layer(), 6);
        auto* look = rb->GetComponent<MeshRenderer>();
        EXPECT_EQ(look->material, red) << "fragments share the body's material";
        EXPECT_EQ(look->mesh->vertices[0].color, glm::vec4(1.0f));
    }

    // 20 steps of 0.02 s make 0.4 s, which under a gravity of 9.81 is a drop of about 0.8, from 5
    // to 4.2. The limit of 4.5 leaves room for the integrator.
    host.Step(20);  // the pieces fall
    EXPECT_LT(pieces[0]->GetNode()->Position().y, 4.5f);

    crate->Reset();
    EXPECT_FALSE(crate->IsFractured());
    EXPECT_TRUE(Fragments().empty()) << "no fragment is left in the world";
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_TRUE(collider->Enabled());

    // The parent turns first because SetPosition then fixes the world position. The other way
    // round, the turn about the holder at the origin would swing the body from (10, 2, 0) to (0,
    // 2, -10).
    body->Parent()->SetEulerAngles({0, 90, 0});
    body->SetPosition({10, 2, 0});
    crate->Fracture();
    std::vector<Rigidbody*> again = Fragments();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again, pieces) << "the same fragment nodes serve again";
    // A quarter turn about y takes +x to -z, so the first piece, on the body's own -x side, lies
    // at z = +0.5.
    ExpectNear(again[0]->GetNode()->Position(), {10, 2, 0.5f});  // turned a quarter about y
    ExpectNear(again[1]->GetNode()->Position(), {10, 2, -0.5f});
    // Exact zero can be asked for because no step has run since Fracture. The first break left
    // these bodies falling, so their old speed has to be cleared.
    EXPECT_EQ(again[0]->Velocity(), glm::vec3(0.0f)) << "a new break starts at rest";
    // A frame passing after the break must not bring the intact look back.
    host.Step();
    EXPECT_FALSE(renderer->Enabled());
}

// Breaking a broken body again where it now stands: its pieces, falling and
// spinning from the last break, are moved there at rest without leaving the
// physics world, and the new break falls from there.
TEST_F(Crate, FractureWhileFracturedMovesThePiecesWithoutRejoining) {
    crate->Fracture();
    std::vector<Rigidbody*> pieces = Fragments();
    ASSERT_EQ(pieces.size(), 2u);
    pieces[0]->SetAngularVelocity({0, 3, 0});
    host.Step(20);
    // Makes sure the pieces really move before the second break; otherwise the checks for rest
    // below would prove nothing.
    ASSERT_LT(pieces[0]->Velocity().y, -1.0f);
    // Added after the first break, so the counters see the second one alone.
    for (Rigidbody* rb : pieces) rb->GetNode()->AddComponent<SwitchOffCounter>();

    body->SetPosition({-20, 3, 0});
    crate->Fracture();
    ASSERT_EQ(Fragments(), pieces);
    ExpectNear(pieces[0]->GetNode()->Position(), {-20.5f, 3, 0});
    ExpectNear(pieces[1]->GetNode()->Position(), {-19.5f, 3, 0});
    // A step lets the physics world move the nodes, so a body it still holds at the old place
    // would show up in the positions below.
    host.Step();
    for (size_t k = 0; k < pieces.size(); ++k) {
        EXPECT_EQ(pieces[k]->GetComponent<SwitchOffCounter>()->count, 0) << "stayed in the world";
        // One step of 0.02 s adds about -0.2 under a gravity of 9.81, while speed kept from the
        // first 0.4 s would be near -4; -0.5 tells the two apart.
        EXPECT_GT(pieces[k]->Velocity().y, -0.5f) << "started at rest, one step of falling";
        EXPECT_LT(glm::length(pieces[k]->AngularVelocity()), 0.1f) << "the spin of the last break is gone";
        EXPECT_NEAR(pieces[k]->GetNode()->Position().x, k == 0 ? -20.5f : -19.5f, 0.01f);
    }
    EXPECT_FALSE(renderer->Enabled()) << "still broken";
}

// A burst sends each piece away from the middle of the body's base at the
// burst's speed: up, and out to its own side, turned with the body.
TEST_F(Crate, BurstSendsThePiecesUpAndOutward) {
    crate->burst = 2.0f;
    body->Parent()->SetEulerAngles({0, 90, 0});  // the halves now lie along z
    crate->Fracture();
    std::vector<Rigidbody*> pieces = Fragments();
    ASSERT_EQ(pieces.size(), 2u);
    for (Rigidbody* rb : pieces) {
        // Seen from the middle of the base, a piece's centre lies 0.5 up and 0.5 to its side along
        // z. At speed 2 that direction gives v = (0, 1.41, 1.41) or (0, 1.41, -1.41).
        const glm::vec3 v = rb->Velocity();
        EXPECT_NEAR(glm::length(v), 2.0f, 1e-4f);
        EXPECT_GT(v.y, 0.5f) << "up from the base";
        EXPECT_NEAR(v.x, 0.0f, 1e-4f);
        // The product is positive when speed and offset along z share a sign, so one check serves
        // both halves: 1.41 * 0.5 = 0.71.
        EXPECT_GT(v.z * (rb->GetNode()->Position().z - body->Position().z), 0.5f) << "out to its own side";
    }
    crate->burst = std::numeric_limits<float>::quiet_NaN();  // bad content leaves the pieces at rest
    // The body is still broken, so the same pieces serve again and the pointers in the list stay
    // valid. The speed of 2 from the last burst has to be cleared here too.
    crate->Fracture();
    for (Rigidbody* rb : pieces) EXPECT_EQ(rb->Velocity(), glm::vec3(0.0f));
}

// The pieces start side by side; their collision boxes keep a seam between
// them, so the break does not start with a stack of touching boxes.
TEST_F(Crate, PiecesStartApartForThePhysicsWorld) {
    crate->Fracture();
    std::vector<Rigidbody*> pieces = Fragments();
    ASSERT_EQ(pieces.size(), 2u);
    for (Rigidbody* rb : pieces) {
        auto* box = rb->GetComponent<BoxCollider>();
        // The collider's size is local, so the node's world scale, here 1, turns it into world
        // units. The pieces' centres lie 1 apart along x, where the halves meet, so widths between
        // 0.9 and 1 leave a seam under 0.1.
        const glm::vec3 solid = box->size * rb->GetNode()->LossyScale();
        EXPECT_LT(solid.x, 1.0f) << "narrower than the piece's look";
        EXPECT_GT(solid.x, 0.9f) << "but still nearly all of it";
    }
    ExpectNear(pieces[0]->GetNode()->LossyScale(), {1, 1, 1});  // while the look covers the body exactly
}

TEST_F(Crate, DestroyedFragmentIsMadeAgain) {
    crate->Fracture();
    host.Scene().Destroy(Fragments()[0]->GetNode());
    // The step completes the removal, so that Reset and Fracture meet a set with a piece missing.
    host.Step();
    crate->Reset();
    crate->Fracture();
    EXPECT_EQ(Fragments().size(), 2u);
    crate->Reset();
    host.Step();
    // ChildCount includes switched-off nodes, which Fragments would pass over. A survivor of the
    // first break kept beside a new pair would make it 3.
    EXPECT_EQ(crate->FragmentRoot()->ChildCount(), 2) << "the old pieces are gone, not hidden";
}

TEST_F(Crate, FragmentRootMadeByTheBodyGoesWithIt) {
    crate->Fracture();
    // A Ref turns false when its node dies, where a raw pointer would be left dangling.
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
    // Bark fills y 0..1 and leaves fill y 1..2, so the cut of pieces = (1, 2, 1) falls at y = 1,
    // right between them, and each cell holds one colour. Pieces come lowest first, hence bark at
    // index 0 below.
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
    // A failed break is told through the log and IsFractured, not through a return value.
    d->Fracture();
    EXPECT_FALSE(d->IsFractured());
    EXPECT_TRUE(log.Contains("Demolishable on \"Rock\" has no mesh to break"));
    // Reset on a body that never broke has nothing to undo; the test is that the call returns.
    d->Reset();
}

namespace {

struct Block {
    // size holds full edge lengths in mesh units, as it scales a unit box; the containment test
    // below halves it.
    glm::vec3 center, size;
    glm::vec4 colour;
};

// Fragments of a body baked from boxes: each part breaks along the cell walls,
// so the pieces fill the parts and nothing else.
struct ShapeCase {
    const char* name;
    std::vector<Block> blocks;
    glm::vec3 cuts;
    // Pieces expected once empty cells and hidden parts are left out, so it can differ from the
    // product of cuts.
    size_t fragments;
    float volume;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the
// struct's raw bytes. It has to stay in the same namespace as ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

const glm::vec4 kBark{0.4f, 0.25f, 0.1f, 1}, kLeaves{0.1f, 0.6f, 0.2f, 1};

}  // namespace

class FragmentShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FragmentShapes, PiecesFillThePartsOfTheBody) {
    const ShapeCase& c = GetParam();
    testing_support::HeadlessApp host;
    auto mesh = std::make_shared<Mesh>();
    const Mesh& box = *Primitives::Get(PrimitiveShape::Box);
    // The unit box is scaled first and moved second, so b.center stays the block's centre;
    // swapping the two would scale the centre as well.
    for (const Block& b : c.blocks)
        mesh->Append(box, glm::scale(glm::translate(glm::mat4(1.0f), b.center), b.size), b.colour);
    Node* n = host.Scene().CreateNode("Prop");
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    auto* d = n->AddComponent<Demolishable>();
    d->pieces = c.cuts;
    d->Fracture();
    auto pieces = d->FragmentRoot()->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(pieces.size(), c.fragments);
    float volume = 0;
    for (MeshRenderer* piece : pieces) {
        // The node stands at the origin with scale 1, so a piece's local size and place can be
        // compared with the blocks directly.
        glm::vec3 size = piece->GetNode()->LocalScale(), at = piece->GetNode()->LocalPosition();
        volume += size.x * size.y * size.z;
        // The piece lies inside a block of its own colour.
        bool inside = false;
        // On each axis the distance between centres plus half the piece must not exceed half the
        // block, with 1e-4 for rounding. Colours are compared exactly, so a piece has to carry its
        // part's colour unblended.
        for (const Block& b : c.blocks)
            inside = inside || (b.colour == piece->mesh->vertices[0].color &&
                                glm::all(glm::lessThanEqual(glm::abs(at - b.center) + size * 0.5f, b.size * 0.5f + 1e-4f)));
        EXPECT_TRUE(inside) << "piece at " << at.x << ", " << at.y << ", " << at.z;
    }
    // Containment alone would pass with pieces missing, and volume alone with pieces misplaced;
    // the two checks need each other.
    EXPECT_NEAR(volume, c.volume, 1e-3f);
}

// The tree's bounds put the cuts at x = 0, y = 1 and z = 0, so trunk and crown give 4 pieces each,
// with volume 0.2 * 1 * 0.2 + 1 = 1.04. The table's legs reach 0.05 into its top, yet the three
// parts stay separate and count in full: 0.1 + 2 * 0.01. The stone lies wholly inside the bush and
// gives no piece, which leaves one of volume 2 * 2 * 2 = 8.
INSTANTIATE_TEST_SUITE_P(
    Bodies, FragmentShapes,
    ::testing::Values(
        ShapeCase{"crate", {{{0, 0, 0}, {1, 1, 1}, kBark}}, {2, 2, 2}, 8, 1.0f},
        ShapeCase{"tree", {{{0, 0.5f, 0}, {0.2f, 1, 0.2f}, kBark}, {{0, 1.5f, 0}, {1, 1, 1}, kLeaves}}, {2, 2, 2}, 8,
                  1.04f},
        ShapeCase{"table of one colour",
                  {{{0, 1, 0}, {1, 0.1f, 1}, kBark}, {{-0.45f, 0.5f, 0}, {0.1f, 1, 0.1f}, kBark},
                   {{0.45f, 0.5f, 0}, {0.1f, 1, 0.1f}, kBark}},
                  {1, 1, 1}, 3, 0.1f + 0.02f},
        ShapeCase{"stone inside a bush", {{{0, 0, 0}, {2, 2, 2}, kLeaves}, {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, kBark}},
                  {1, 1, 1}, 1, 8.0f}));

TEST(Demolishable, FlatBodyBreaksIntoThinSlabs) {
    testing_support::HeadlessApp host;
    Node* n = host.Scene().CreateNode("Sign");
    n->AddComponent<MeshRenderer>()->mesh = Primitives::Get(PrimitiveShape::Plane);
    auto* d = n->AddComponent<Demolishable>();
    d->pieces = {2, 3, 2};
    d->Fracture();
    auto pieces = d->FragmentRoot()->GetComponentsInChildren<Rigidbody>();
    // The three layers asked for along y collapse to one, because a plane has no height to cut: 2
    // * 1 * 2 = 4 pieces, not 12. The slabs still get a small height above zero.
    ASSERT_EQ(pieces.size(), 4u) << "no cut across a plane makes empty pieces";
    for (Rigidbody* piece : pieces) {
        glm::vec3 size = piece->GetNode()->LocalScale();
        EXPECT_FLOAT_EQ(size.x, 0.5f);
        EXPECT_GT(size.y, 0.0f);
        EXPECT_LT(size.y, 0.01f);
    }
}

// Authored cut counts are bounded, so a slip in content cannot ask for a million nodes.
TEST(Demolishable, CutCountsOutsideOneToEightAreBounded) {
    struct Case {
        glm::vec3 cuts;
        size_t fragments;
        bool reported;
    };
    // Each axis is bounded by itself: 1000 becomes 8 and is reported, while 0, -3, NAN and
    // INFINITY become 1 without this message. So (NAN, INFINITY, 2) gives 1 * 1 * 2 = 2 pieces,
    // and 2.4 counts as 2.
    const Case cases[] = {
        {{1000, 1, 1}, 8, true}, {{0, -3, 1}, 1, false}, {{NAN, INFINITY, 2}, 2, false}, {{2.4f, 1, 1}, 2, false}};
    for (const Case& c : cases) {
        testing_support::HeadlessApp host;
        LogCapture log;
        Node* n = host.Scene().CreateNode("Wall");
        n->AddComponent<MeshRenderer>()->mesh = Primitives::Get(PrimitiveShape::Box);
        auto* d = n->AddComponent<Demolishable>();
        d->pieces = c.cuts;
        d->Fracture();
        EXPECT_EQ(d->FragmentCount(), c.fragments) << c.cuts.x;
        EXPECT_EQ(log.Contains("Demolishable on \"Wall\": pieces (1000, 1, 1) is more than 8 per axis; cut to 8 x 1 x 1"),
                  c.reported)
            << c.cuts.x;
    }
}

// A prop authored in content, with its own fragment root beside the body, as
// the demolition pool's templates hold them.
TEST(Demolishable, AuthoredFragmentRootReceivesThePiecesPlacedOnTheBody) {
    // Registered before Resolve, so that the type name "Demolishable" in the template can be
    // matched to the component.
    Demolishable::RegisterContentTypes();
    Assets assets("unused");
    assets.AddText("templates/props/rock", R"({
        "type": "Template", "scale": 2,
        "children": [
          {"name": "Body", "position": [1, 0, 0], "components": [
             {"type": "Demolishable", "fragmentRoot": "Pieces", "pieces": [2, 1, 1], "fragmentMass": 0.5}]},
          {"name": "Pieces", "position": [0, 7, 0]} ] })");
    // The message after << is built only on failure, so Errors()[0] is not touched when the list
    // is empty.
    ASSERT_TRUE(assets.Resolve()) << assets.Errors()[0].Text();
    testing_support::HeadlessApp host;
    Node* rock = assets.Find<Template>("templates/props/rock")->Instantiate(host.Scene());
    rock->SetPosition({0, 3, 0});
    Node* body = rock->Find("Body");
    body->AddComponent<MeshRenderer>()->mesh = Primitives::Get(PrimitiveShape::Box);
    auto* d = body->GetComponent<Demolishable>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FragmentRoot(), rock->Find("Pieces"));
    d->Fracture();
    // The Pieces node itself stands at y = 3 + 2 * 7 = 17, so finding the fragments at y = 3 shows
    // that they are placed by the body, not by their parent.
    auto pieces = rock->Find("Pieces")->GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(pieces.size(), 2u);
    ExpectNear(pieces[0]->GetNode()->Position(), {1.5f, 3, 0});  // the body spans x 1..3 at scale 2
    ExpectNear(pieces[1]->GetNode()->Position(), {2.5f, 3, 0});
    ExpectNear(pieces[0]->GetNode()->LossyScale(), {1, 2, 2});
    EXPECT_EQ(pieces[0]->mass, 0.5f);
    d->Reset();
    EXPECT_TRUE(rock->Find("Pieces")->GetComponentsInChildren<Rigidbody>().empty());
    EXPECT_TRUE(rock->Find("Pieces")->ActiveSelf()) << "an authored root is left as it was";
}
