/*
 * Checks the content of each world: the order and goals of its stages, the shape of its chunks,
 * their spawn points, and the bodies pooled for smashed props. The test runs once per world and
 * walks the stages in order, making copies of templates in a headless scene, inspecting them and
 * destroying them before moving on. ChunkProblems gathers faults as text, so one run can report
 * several, and adds its point counts to the caller's totals. The last goal and the ground
 * materials carry over from stage to stage, because those checks compare stages with each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/world/PointComponent.h"
#include "game/world/UnloadComponent.h"
#include "support/ContentErrors.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

// Layer indices and not bit masks; they are compared directly with Node::Layer().
constexpr int kChunkLayer = 22;
constexpr int kPointLayer = 23;

// Adds the node itself first, then its descendants, parents before children. It appends without
// clearing, so callers pass an empty vector.
void Collect(engine::Node* n, std::vector<engine::Node*>& out) {
    out.push_back(n);
    for (engine::Node* c : n->Children()) Collect(c, out);
}

// Whether food put at `spot` would stand inside a solid prop: within half a
// food's width of the prop's footprint on the ground.
bool InsideSolid(const engine::Node& prop, const engine::Collider& solid, glm::vec3 spot) {
    // Widens the footprint on each side: with a half extent of 1.0, a spot 1.2 from the centre
    // counts as inside and one at 1.4 does not.
    constexpr float kFoodHalfWidth = 0.3f;
    const engine::ColliderSize size = solid.WorldSize(prop.LossyScale());
    const glm::vec3 centre = glm::vec3(prop.LocalToWorld() * glm::vec4(solid.center, 1.0f));
    // Only the rotation is undone. The size is already in world units, so removing the scale here
    // as well would count it twice.
    glm::vec3 local = glm::inverse(prop.Rotation()) * (spot - centre);
    // Height is left out on purpose of the footprint test: a spot above or below the prop counts
    // as inside too.
    if (size.shape == engine::ColliderShape::Box || size.shape == engine::ColliderShape::FlatBox)
        return std::abs(local.x) < size.halfExtents.x + kFoodHalfWidth &&
               std::abs(local.z) < size.halfExtents.z + kFoodHalfWidth;
    // Other shapes count as a circle with the x half extent as radius. An offset of 0.6 and 0.8 is
    // 1.0 away, so it is inside when that half extent is 0.8, since the limit is then 1.1.
    return std::hypot(local.x, local.z) < size.halfExtents.x + kFoodHalfWidth;
}

// What a chunk must be for the streaming to place it and its neighbours
// edge to edge: a "Chunk" root at scale 1 on the chunk layer with a solid
// 10 x 1 x 10 ground whose top is at y = 0, unloadable, with spawn points on
// the point layer that the point caller can touch. No food spot stands
// inside a solid prop, where its food could be neither reached nor seen.
std::vector<std::string> ChunkProblems(const engine::Template& chunk, engine::Scene& scene, int& foodPoints,
                                       int& creaturePoints) {
    std::vector<std::string> problems;
    engine::Node* root = chunk.Instantiate(scene);
    auto say = [&](const std::string& what) { problems.push_back(chunk.Id() + ": " + what); };
    if (!root->CompareTag("Chunk")) say("root not tagged Chunk");
    if (root->Layer() != kChunkLayer) say("root not on the chunk layer");
    if (root->LocalScale() != glm::vec3(1.0f)) say("root not at scale 1");
    if (!root->GetComponent<UnloadComponent>()) say("no UnloadComponent");
    auto* ground = root->GetComponent<engine::BoxCollider>();
    // A missing box is tested first, so it is reported and never dereferenced. A height of 1
    // around a centre at -0.5 puts the top at 0.
    if (!ground || ground->isTrigger || ground->size != glm::vec3(10, 1, 10) || ground->center != glm::vec3(0, -0.5f, 0))
        say("no solid 10 x 1 x 10 ground box with its top at y = 0");
    std::vector<engine::Node*> nodes;
    Collect(root, nodes);
    for (engine::Node* n : nodes) {
        const PointComponent* point = n->GetComponent<PointComponent>();
        if (!point) continue;
        if (point->GetPointType() == EPointType::Food) {
            const glm::vec3 spot = n->Position();
            for (engine::Node* prop : nodes) {
                // The root carries the ground box, which covers the whole cell. As height is
                // ignored, every food spot within the cell would be reported against it.
                if (prop == root) continue;
                auto* solid = prop->GetComponent<engine::Collider>();
                // Triggers are no obstacle; a point's own trigger volume would otherwise enclose
                // its own spot.
                if (solid && !solid->isTrigger && InsideSolid(*prop, *solid, spot))
                    say(n->Name() + ": food inside " + prop->Name());
            }
        }
        auto* volume = n->GetComponent<engine::Collider>();
        if (n->Layer() != kPointLayer || !volume || !volume->isTrigger) say(n->Name() + ": point without a trigger on the point layer");
        (point->GetPointType() == EPointType::Food ? foodPoints : creaturePoints)++;
        glm::vec3 p = n->Position();
        // Half the 10-unit cell, with the edge itself still allowed. World positions are used, so
        // the copy is taken to stand at the origin.
        if (std::abs(p.x) > 5.0f || std::abs(p.z) > 5.0f) say(n->Name() + ": point outside the cell");
    }
    scene.DestroyImmediate(root);
    return problems;
}

class World : public ::testing::TestWithParam<const char*> {};

TEST_P(World, FiveStagesOfRisingGoalsWithChunksThatFitTheGrid) {
    engine::Assets& assets = testing_support::GameContent();
    ASSERT_TRUE(assets.Errors().empty()) << testing_support::ErrorsOf(assets);
    testing_support::HeadlessApp host;
    engine::Scene& scene = host.Scene();
    const auto* world = assets.Find<ScriptableTheme>(GetParam());
    ASSERT_NE(world, nullptr);
    ASSERT_GE(world->Stages.size(), 5u);

    // Starting from 0 means the first stage's goal must be at least 1.
    int lastGoal = 0;
    std::set<std::string> grounds;
    for (size_t i = 0; i < world->Stages.size(); ++i) {
        const ScriptableStage* stage = world->Stages[i];
        ASSERT_NE(stage, nullptr);
        SCOPED_TRACE(stage->Id());
        EXPECT_EQ(stage->Stage, int(i));
        EXPECT_GT(stage->PointsToScore, lastGoal);
        lastGoal = stage->PointsToScore;
        // With five stages, index 3 must point to stage 4, while index 4 must have no next stage
        // and be the final one.
        EXPECT_EQ(stage->NextStage, i + 1 < world->Stages.size() ? world->Stages[i + 1] : nullptr);
        EXPECT_EQ(stage->IsFinal, i + 1 == world->Stages.size());
        ASSERT_NE(stage->StartingChunk, nullptr);
        EXPECT_GE(stage->ChunksList.size(), 4u);
        // Totals over the starting chunk and the listed chunks together, so a single chunk without
        // food does not fail the stage.
        int food = 0, creatures = 0;
        std::vector<std::string> problems = ChunkProblems(*stage->StartingChunk, scene, food, creatures);
        for (const engine::Template* chunk : stage->ChunksList) {
            ASSERT_NE(chunk, nullptr);
            for (const std::string& p : ChunkProblems(*chunk, scene, food, creatures)) problems.push_back(p);
        }
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
        EXPECT_GT(food, 0);
        EXPECT_GT(creatures, 0);
        // Food points have food to spawn; one list per kind.
        std::set<EPointType> kinds;
        for (const PointsList& list : stage->PointsData) {
            EXPECT_TRUE(kinds.insert(list.Type).second) << "a second list of one kind";
            if (list.Type == EPointType::Food) {
                EXPECT_FALSE(list.Objects.empty());
            }
        }
        // Each stage its own ground colour, the same on all its chunks.
        std::set<std::string> stageGrounds;
        for (const engine::Template* chunk : stage->ChunksList) {
            engine::Node* copy = chunk->Instantiate(scene);
            engine::Node* ground = copy->Find("Ground");
            auto* renderer = ground ? ground->GetComponent<engine::MeshRenderer>() : nullptr;
            ASSERT_TRUE(renderer && renderer->materialAsset) << chunk->Id() << ": no ground renderer";
            // Grounds are told apart by material id and not by colour value, so two materials of
            // the same colour count as two.
            stageGrounds.insert(renderer->materialAsset->Id());
            scene.DestroyImmediate(copy);
        }
        EXPECT_EQ(stageGrounds.size(), 1u);
        // Every prop that can be smashed breaks into a body the stage pools (by its mesh).
        std::set<std::string> pooled;
        for (const engine::Template* body : stage->DestructablesArray) {
            ASSERT_NE(body, nullptr);
            engine::Node* copy = body->Instantiate(scene);
            // The mesh is looked for on the body's first child. A body without one adds nothing to
            // the set, so a prop that depends on it is reported below.
            auto* renderer = copy->ChildCount() > 0 ? copy->GetChild(0)->GetComponent<engine::MeshRenderer>() : nullptr;
            if (renderer) pooled.insert(renderer->MeshName());
            scene.DestroyImmediate(copy);
        }
        for (const engine::Template* chunk : stage->ChunksList) {
            engine::Node* copy = chunk->Instantiate(scene);
            std::vector<engine::Node*> nodes;
            Collect(copy, nodes);
            for (engine::Node* n : nodes)
                if (n->CompareTag("Demolishable")) {
                    // Here the renderer must be on the tagged node itself; a prop without one
                    // fails just like a prop with an unpooled mesh.
                    auto* renderer = n->GetComponent<engine::MeshRenderer>();
                    EXPECT_TRUE(renderer && pooled.count(renderer->MeshName()))
                        << chunk->Id() << ": " << n->Path() << " has no body in the stage's DestructablesArray";
                }
            scene.DestroyImmediate(copy);
        }
        grounds.insert(stageGrounds.begin(), stageGrounds.end());
    }
    // A material used by two stages is held once in the set: five stages with one such pair would
    // give 4 and fail.
    EXPECT_EQ(grounds.size(), world->Stages.size());
}

// Each world of the game, in order: the first one, then the one it opens.
INSTANTIATE_TEST_SUITE_P(Game, World, ::testing::Values("worlds/meadow", "worlds/taiga"),
                         [](const auto& info) { return std::string(info.param).substr(7); });

}  // namespace
