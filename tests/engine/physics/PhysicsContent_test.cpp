// Physics from content: the settings asset (gravity, layer matrix) and the
// collider and rigid body components of templates.
#include "PhysicsFixture.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/physics/PhysicsSettings.h"
#include "support/ContentErrors.h"

using namespace engine;

namespace {

using testing_support::ErrorsOf;

// Joins the hand-stepped scene and world of the physics fixture with an asset store that is filled
// from strings. The content types are registered in the constructor, before a test can call Load,
// so that the "type" names in the JSON can be resolved.
class PhysicsContent : public PhysicsTest {
protected:
    Assets assets{"unused"};
    PhysicsContent() { PhysicsWorld::RegisterContentTypes(); }
    // Adds one JSON text under the id and resolves the store at once. The result is Resolve's, so
    // false stands for content errors, which then wait in assets.Errors(). The made-up file name,
    // id plus ".json", is what those errors give as their file.
    bool Load(const std::string& id, const std::string& text) {
        assets.AddText(id, text, id + ".json");
        return assets.Resolve();
    }
};

}  // namespace

TEST_F(PhysicsContent, SettingsSetGravityAndTheWholeMatrix) {
    ASSERT_TRUE(Load("config/physics", R"({"type": "PhysicsSettings", "gravity": [0, -20, 0],
        "layers": [{"layer": 18, "meets": [0, 8, 18]}, {"layer": 8, "meets": [8, 18]}]})"))
        << ErrorsOf(assets);
    world.SetLayersCollide(1, 2, false);  // set before: the settings replace it
    assets.Find<PhysicsSettings>(PhysicsSettings::kId)->ApplyTo(world);
    EXPECT_EQ(world.Gravity(), glm::vec3(0, -20, 0));
    struct Pair {
        int a, b;
        bool meet;
    };
    // A pair follows whichever row names one of its layers: 18-5 is off because row 18 leaves out
    // 5, and 18-0 is on although layer 0 has no row. Layers that both lack a row meet, so 0-5 is
    // on and 1-2 is on again after the call above turned it off.
    for (Pair p : {Pair{18, 0, true}, Pair{18, 8, true}, Pair{18, 18, true}, Pair{18, 5, false},
                   Pair{8, 0, false}, Pair{8, 8, true}, Pair{0, 5, true}, Pair{1, 2, true}}) {
        // Asked both ways round, since the matrix has to be symmetric even where just one side has
        // a row.
        EXPECT_EQ(world.LayersCollide(p.a, p.b), p.meet) << p.a << "-" << p.b;
        EXPECT_EQ(world.LayersCollide(p.b, p.a), p.meet) << p.b << "-" << p.a;
    }
    // And contacts follow it.
    Ball("player", {0, 0, 0}, true, 18);
    // The balls have radius 0.5, so food and wall, each 0.5 away from the player, both overlap it.
    // Only the layers keep the wall silent: row 18 lists 8 but not 5.
    Ball("food", {0.5f, 0, 0}, true, 8);
    Ball("wall", {-0.5f, 0, 0}, true, 5);
    EXPECT_EQ(StepAndTake(), (Lines{"player enter food", "food enter player"}));
}

// Bad settings are content errors naming the file and the row; nothing of a
// bad matrix is kept.
struct BadSettings {
    const char* name;
    // Pasted unquoted into the settings JSON as the value of "layers", so it must be a complete
    // JSON array.
    const char* layers;
    const char* location;
    // Only a part of the expected message; the test searches for it in the full text.
    const char* message;
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const BadSettings& c, std::ostream* os) { *os << c.name; }

class PhysicsSettingsErrors : public PhysicsContent, public ::testing::WithParamInterface<BadSettings> {};

TEST_P(PhysicsSettingsErrors, ReportTheRow) {
    const BadSettings& c = GetParam();
    EXPECT_FALSE(Load("config/physics", std::string(R"({"type": "PhysicsSettings", "layers": )") + c.layers + "}"));
    ASSERT_EQ(assets.Errors().size(), 1u) << ErrorsOf(assets);
    const ContentError& e = assets.Errors()[0];
    EXPECT_EQ(e.file, "config/physics.json");
    EXPECT_EQ(e.location, c.location);
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    // The asset can still be found after the failed Load. Its masks must all be the default, so
    // the good rows beside a bad one are dropped too.
    auto* settings = assets.Find<PhysicsSettings>(PhysicsSettings::kId);
    ASSERT_NE(settings, nullptr);
    for (int layer = 0; layer < 32; ++layer) EXPECT_EQ(settings->CollisionMask(layer), kAllLayers);
}

// Each case must give exactly one error. In MetLayerNegative row 4 meets 3 while row 3 leaves out
// 4, yet only the bad number is reported, not the disagreement as well. MisspeltMember also has a
// proper "meets", which leaves the unknown field as its single fault. RowsDisagree is blamed on
// the later row.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsSettingsErrors,
    ::testing::Values(
        BadSettings{"LayerTooHigh", R"([{"layer": 32, "meets": []}])", "/layers/0/layer", "0..31, got 32"},
        BadSettings{"MetLayerNegative", R"([{"layer": 3, "meets": [1, -1]}, {"layer": 4, "meets": [3]}])",
                    "/layers/0/meets/1", "0..31, got -1"},
        BadSettings{"SecondRowForALayer", R"([{"layer": 3, "meets": [3]}, {"layer": 3, "meets": []}])",
                    "/layers/1/layer", "layer 3 already has a row (/layers/0)"},
        BadSettings{"RowsDisagree", R"([{"layer": 8, "meets": [8]}, {"layer": 18, "meets": [8]}])",
                    "/layers/1/meets", "layer 18 meets layer 8 but layer 8 leaves out layer 18"},
        BadSettings{"NotANumber", R"([{"layer": 3, "meets": ["food"]}])", "/layers/0/meets/0", "integer"},
        BadSettings{"MisspeltMember", R"([{"layer": 3, "meet": [1], "meets": []}])", "/layers/0/meet",
                    "unknown field \"meet\""},
        BadSettings{"RowWithoutLayer", R"([{"meets": [1]}])", "/layers/0", "needs \"layer\" and \"meets\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A creature-like template: a solid body with a rigid body, a trigger mouth
// on a child; every authored field lands and the copy works in the world.
TEST_F(PhysicsContent, TemplateCollidersAndBodiesCarryTheirFields) {
    ASSERT_TRUE(Load("templates/critter", R"({"type": "Template", "layer": 8, "components": [
            {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0]},
            {"type": "Rigidbody", "mass": 3, "useGravity": false, "isKinematic": true, "drag": 0.5, "angularDrag": 0.25}],
        "children": [
            {"name": "Mouth", "position": [0, 0, 1], "components": [
                {"type": "SphereCollider", "isTrigger": true, "radius": 0.75},
                {"type": "CapsuleCollider", "enabled": false, "radius": 0.2, "height": 3, "direction": "Z"},
                {"type": "FlatBoxCollider", "size": [4, 2]}]}]})"))
        << ErrorsOf(assets);
    Node* critter = assets.Find<Template>("templates/critter")->Instantiate(scene);
    auto* box = critter->GetComponent<BoxCollider>();
    auto* body = critter->GetComponent<Rigidbody>();
    Node* mouth = critter->Find("Mouth");
    // Stops here if a part is absent, as the checks below dereference all three.
    ASSERT_TRUE(box && body && mouth);
    EXPECT_EQ(box->size, glm::vec3(2, 1, 1));
    EXPECT_EQ(box->center, glm::vec3(0, 0.5f, 0));
    EXPECT_FALSE(box->isTrigger);
    EXPECT_EQ(box->Layer(), 8);
    EXPECT_EQ(body->mass, 3.0f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->drag, 0.5f);
    EXPECT_EQ(body->angularDrag, 0.25f);
    // The body takes up the collider that sits on its own node, not one of the Mouth's.
    EXPECT_EQ(body->BodyCollider(), box);
    auto* sphere = mouth->GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_EQ(sphere->radius, 0.75f);
    auto* capsule = mouth->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, CapsuleAxis::Z);
    EXPECT_EQ(capsule->height, 3.0f);
    EXPECT_FALSE(capsule->InWorld());  // authored disabled
    EXPECT_EQ(mouth->GetComponent<FlatBoxCollider>()->size, glm::vec2(4, 2));
    // Box, sphere and flat box; the disabled capsule is not counted.
    EXPECT_EQ(world.ColliderCount(), 3u);

    // The mouth's trigger reports food it reaches.
    Ball("berry", {0, 0, 1.5f}, false);
    // The logs need their lines pointer before the step, because Write dereferences it. Berry is
    // 0.5 from the Mouth's centre, well within 0.75 + 0.5. The result is searched rather than
    // compared whole, so further contact lines do no harm.
    critter->AddComponent<ContactLog>()->lines = &lines;
    mouth->AddComponent<ContactLog>()->lines = &lines;
    Lines got = StepAndTake();
    EXPECT_NE(std::find(got.begin(), got.end(), "Mouth enter berry"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "berry enter Mouth"), got.end());
}

// A bad enum word fails the load and is located by the component's index and the field's name.
TEST_F(PhysicsContent, UnknownCapsuleAxisIsAContentError) {
    EXPECT_FALSE(Load("templates/stick", R"({"type": "Template", "components": [
        {"type": "CapsuleCollider", "direction": "W"}]})"));
    ASSERT_EQ(assets.Errors().size(), 1u) << ErrorsOf(assets);
    EXPECT_EQ(assets.Errors()[0].location, "/components/0/direction");
}
