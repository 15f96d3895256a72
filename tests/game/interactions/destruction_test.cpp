/*
 * Breaks props by swapping them for prefractured bodies kept in a pool. The fixture builds a stage
 * from inline templates and hands it to the system through PlayerData; OnInit, called by each
 * test, fills the pool with one body per mesh name. UseFromPool then starts the cooldown at once,
 * while the break itself happens by the end of the frame, so tests take a host step before they
 * look at the result. The fragments belong to the pooled body and are reset when it is used again.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/demolition/Demolishable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/GameModule.h"
#include "game/data/ScriptableStage.h"
#include "game/framework/InjectionsInstaller.h"
#include "game/framework/PlayerData.h"
#include "game/interactions/DestructionSystem.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

// A stage whose props are crates (two templates of one mesh), a fence and
// a template without a breakable body, a demolisher at the origin and the
// destruction system (cooldown 0.5 s) over a running physics world.
struct Destruction : ::testing::Test {
    // One step is 0.02 s, so the cooldown of 0.5 s set below lasts 25 steps.
    testing_support::HeadlessApp host{0.02f};
    engine::Scene& scene = host.Scene();
    engine::PhysicsWorld world;
    engine::Assets assets{"unused"};
    PlayerData player;
    ScriptableStage stage;
    DestructionSystem* system = nullptr;
    engine::Node* attacker = nullptr;

    // Builds the JSON of a template with one child "Body" that has a renderer and a collider. Only
    // a breakable one also gets a Demolishable, cut into 2 x 1 x 1 = 2 pieces, the count the tests
    // expect.
    static std::string Prop(const char* mesh, bool breakable = true) {
        return std::string(R"({"type": "Template", "children": [{"name": "Body", "components": [
            {"type": "MeshRenderer", "mesh": ")") + mesh + R"(", "material": "materials/wood"},
            {"type": "BoxCollider"})" + (breakable ? R"(, {"type": "Demolishable", "pieces": [2, 1, 1]})" : "") +
               "]}]}";
    }

    Destruction() {
        RegisterGame();
        world.Install(host.app);
        assets.AddText("materials/wood", R"({"type": "Material"})");
        assets.AddText("meshes/crate", R"({"type": "Mesh", "Name": "Crate", "Parts": [{"shape": "Box"}]})");
        assets.AddText("meshes/fence", R"({"type": "Mesh", "Name": "Fence", "Parts": [{"shape": "Box"}]})");
        assets.AddText("templates/props/crate", Prop("meshes/crate"));
        assets.AddText("templates/props/crate_tall", Prop("meshes/crate"));
        assets.AddText("templates/props/fence_plain", Prop("meshes/fence", false));
        // The streamed message is evaluated only when the expectation fails, so the first error is
        // not read from an empty list on success.
        EXPECT_TRUE(assets.Resolve()) << assets.Errors()[0].Text();
        // The order matters to the pool test: both crates share one mesh and the first supplies
        // the body, the fence sits at index 2, the index its log line must name, and the null
        // entry after it must pass without a log line of its own.
        for (const char* id : {"templates/props/crate", "templates/props/crate_tall", "templates/props/fence_plain"})
            stage.DestructablesArray.push_back(assets.Find<engine::Template>(id));
        stage.DestructablesArray.push_back(nullptr);
        player.CurrentStage = &stage;

        engine::Node* ground = scene.CreateNode("Ground");
        // For a box of unit size the ground's top lies at -50.5 + 100 / 2 = -0.5, just above the
        // limit of -1 that landed fragments are checked against.
        ground->SetPosition({0, -50.5f, 0});
        ground->SetLocalScale({200, 100, 200});
        ground->AddComponent<engine::BoxCollider>();
        // The pooled bodies are placed under this node, so it exists before a test calls OnInit.
        scene.CreateNode(DestructionSystem::kPoolRoot);
        attacker = scene.CreateNode("Demolisher");
        system = scene.CreateNode("DestructionSystem")->AddComponent<DestructionSystem>();
        system->cooldownTime = 0.5f;
        system->force = 4.0f;
        InjectionsInstaller::Inject({system}, {&player});
    }

    // A placed prop: a holder of `size` with a tagged child of the mesh.
    engine::Node* Place(const char* meshId, glm::vec3 at, float size = 2.0f) {
        engine::Node* holder = scene.CreateNode("Holder");
        holder->SetPosition(at);
        holder->SetLocalScale(glm::vec3(size));
        engine::Node* prop = scene.CreateNode("Prop", holder);
        prop->SetTag("Prop");
        // A null id leaves the prop without a renderer, which is the case the system must ignore.
        if (meshId) prop->AddComponent<engine::MeshRenderer>()->mesh = assets.Find<engine::MeshAsset>(meshId)->Get();
        prop->AddComponent<engine::BoxCollider>();
        return prop;
    }
    engine::Demolishable* Body(const char* mesh) {
        // The key is the mesh's "Name", such as "Crate", not its asset id "meshes/crate"; at()
        // throws if that mesh was not pooled.
        return system->Pool.at(mesh)->GetComponent<engine::Demolishable>();
    }
    std::vector<engine::Rigidbody*> Fragments(const char* mesh) {
        return Body(mesh)->FragmentRoot()->GetComponentsInChildren<engine::Rigidbody>();
    }
};

TEST_F(Destruction, PoolsTheFirstBreakableBodyPerMeshUnderItsRoot) {
    engine::LogCapture log;
    system->OnInit();
    ASSERT_EQ(system->Pool.size(), 1u) << "one crate body, the plain fence left out";
    engine::Node* body = system->Pool.at("Crate").Get();
    EXPECT_EQ(body->Parent(), scene.FindNode(DestructionSystem::kPoolRoot));
    EXPECT_FALSE(Body("Crate")->IsFractured()) << "fractured and reset up front";
    EXPECT_EQ(Body("Crate")->FragmentCount(), 2u);
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("templates/props/fence_plain"), std::string::npos) << log.Texts()[0];
    EXPECT_NE(log.Texts()[0].find("DestructablesArray[2]"), std::string::npos) << log.Texts()[0];
}

TEST_F(Destruction, APropBreaksIntoFragmentsThatFlyAwayAndFall) {
    system->OnInit();
    engine::Node* prop = Place("meshes/crate", {0, 1, 5});
    std::vector<engine::Node*> broken;
    auto brokenListener = DestructionSystem::OnPropBroken.Subscribe([&](engine::Node* n) { broken.push_back(n); });
    system->UseFromPool(prop, attacker);
    EXPECT_FALSE(prop->IsDestroying()) << "broken at the end of the frame";
    EXPECT_TRUE(broken.empty());
    // The step ends the frame in which the break was requested: only now is the event raised and
    // the intact prop removed.
    host.Step();
    EXPECT_EQ(broken, std::vector<engine::Node*>{prop});
    EXPECT_EQ(scene.FindNode("Prop"), nullptr) << "the intact prop is gone";
    std::vector<engine::Rigidbody*> pieces = Fragments("Crate");
    ASSERT_EQ(pieces.size(), 2u);
    std::vector<glm::vec3> before;
    for (engine::Rigidbody* piece : pieces) {
        EXPECT_EQ(piece->GetNode()->Layer(), 0);
        EXPECT_NEAR(piece->GetNode()->LossyScale().y, 2.0f, 1e-4f) << "the size of the prop's holder";
        before.push_back(piece->GetNode()->Position());
    }
    // Twenty steps are 0.4 s. The demolisher stands at the origin and the prop at z = 5, so flying
    // away means a growing z.
    host.Step(20);
    for (size_t k = 0; k < pieces.size(); ++k) {
        glm::vec3 now = pieces[k]->GetNode()->Position();
        EXPECT_LT(now.y, before[k].y) << "falls";
        EXPECT_GT(now.z, before[k].z) << "away from the demolisher";
        EXPECT_GT(now.y, -1.0f) << "lands on the ground";
    }
}

TEST_F(Destruction, OneDemolitionPerCooldownAndTheBodyIsReusedAfterIt) {
    system->OnInit();
    engine::Node* first = Place("meshes/crate", {0, 1, 5});
    engine::Node* second = Place("meshes/crate", {10, 1, 5});
    system->UseFromPool(first, attacker);
    system->UseFromPool(second, attacker);  // another demolisher in the same frame
    host.Step();
    EXPECT_FALSE(second->IsDestroying());
    // Remembers when the running cooldown ends, to show that a refused request leaves that time
    // unchanged instead of pushing it back.
    double end = system->nextDestruction;
    host.Step(20);  // 0.4 s: still cooling down, and asking does not extend it
    system->UseFromPool(second, attacker);
    EXPECT_EQ(system->nextDestruction, end);
    // Together with the 21 steps before, these ten make 31, or 0.62 s, which is past the cooldown
    // of 0.5 s.
    host.Step(10);
    // The node is destroyed during the next step, after which the raw pointer must not be used;
    // the reference turns false instead.
    engine::Ref<engine::Node> secondRef = second;
    system->UseFromPool(second, attacker);
    host.Step();
    EXPECT_FALSE(secondRef) << "broken once the cooldown is over";
    std::vector<engine::Rigidbody*> pieces = Fragments("Crate");
    ASSERT_EQ(pieces.size(), 2u) << "the first prop's fragments left with the reset";
    // The reused body must have moved to the second prop at x = 10. A fragment left from the first
    // prop, at x = 0, would lie far outside the tolerance of 1.5.
    for (engine::Rigidbody* piece : pieces) EXPECT_NEAR(piece->GetNode()->Position().x, 10.0f, 1.5f);
}

TEST_F(Destruction, PropsWithoutAMeshOrABodyAreNotBroken) {
    system->OnInit();
    engine::Node* bare = Place(nullptr, {0, 1, 5});
    engine::Node* fence = Place("meshes/fence", {5, 1, 5});
    system->UseFromPool(nullptr, attacker);
    system->UseFromPool(bare, attacker);
    EXPECT_EQ(system->nextDestruction, 0.0) << "a prop without a mesh is ignored, no cooldown";
    system->UseFromPool(fence, attacker);
    // The cooldown begins before it is known whether the mesh has a pooled body, so a fence that
    // cannot break still uses up the demolisher's turn.
    EXPECT_GT(system->nextDestruction, 0.0) << "an unpooled mesh still starts the cooldown";
    host.Step(3);
    EXPECT_FALSE(bare->IsDestroying());
    EXPECT_FALSE(fence->IsDestroying());
    EXPECT_EQ(scene.FindNode("Holder")->ChildCount(), 1);
}

}  // namespace
