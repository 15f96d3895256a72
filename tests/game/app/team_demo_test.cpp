// The team demo, headless with the game's content and layer matrix: three
// foxes join the wolf and keep to their places behind it while it walks,
// and the wolf breaks the crate on its path into pieces that burst apart.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/demolition/Demolishable.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/app/TeamDemo.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/interactions/DestructionSystem.h"
#include "game/interactions/HiringSystem.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

constexpr int kFps = 60;

struct TeamScene : ::testing::Test {
    engine::Assets& assets = testing_support::GameContent();
    testing_support::HeadlessApp host;
    engine::TweenManager tweens{host.app};
    engine::AnimationSystem animation{host.app};
    engine::PhysicsWorld physics;
    engine::Scene& scene = host.Scene();

    void SetUp() override {
        ASSERT_TRUE(assets.Errors().empty()) << assets.Errors().front().Text();
        engine::Assets::SetCurrent(&assets);
        physics.Install(host.app);
        if (auto* settings = assets.Find<engine::PhysicsSettings>(engine::PhysicsSettings::kId))
            settings->ApplyTo(physics);
        TeamDemo::Register();
        scene.Build(TeamDemo::kBuildIndex);
    }
    void TearDown() override {
        engine::Assets::SetCurrent(nullptr);
        engine::RenderSettings::Current().Reset();
    }
    void RunUntil(float seconds) {
        while (engine::Time::GameTime() < double(seconds)) host.Step();
    }
    engine::Node* Player() const {
        auto* player = scene.FindFirst<PlayerComponent>();
        return player ? player->GetNode() : nullptr;
    }
};

TEST_F(TeamScene, ThreeFoxesFollowTheWolfInFormationWhileItWalks) {
    auto* hiring = scene.FindFirst<HiringSystem>();
    ASSERT_TRUE(hiring && Player());
    // The shot's moment and a second later: the wolf is walking, the team at its places.
    for (float at : {TeamDemo::kTeamShot, TeamDemo::kTeamShot + 1.0f}) {
        RunUntil(at);
        EXPECT_GT(Player()->Position().z, 5.0f) << "the wolf walks";
        std::vector<UnitComponent*> team = hiring->Team();
        ASSERT_EQ(team.size(), 3u) << "at " << at << " s";
        for (size_t k = 0; k < team.size(); ++k) {
            engine::Node* point = team[k]->GetFollowTransform();
            ASSERT_NE(point, nullptr);
            EXPECT_LT(glm::distance(team[k]->GetNode()->Position(), point->Position()), 1.0f)
                << "member " << k << " lags behind its place at " << at << " s";
        }
    }
}

TEST_F(TeamScene, TheWolfBreaksTheCrateOnItsPath) {
    auto* destruction = scene.FindFirst<DestructionSystem>();
    ASSERT_NE(destruction, nullptr);
    host.Step();
    ASSERT_EQ(destruction->Pool.size(), 1u);
    auto* body = destruction->Pool.begin()->second->GetComponent<engine::Demolishable>();
    RunUntil(TeamDemo::kTeamShot);
    EXPECT_FALSE(body->IsFractured()) << "the crate stands until the wolf reaches it";
    RunUntil(TeamDemo::kSmashShot);
    ASSERT_TRUE(body->IsFractured()) << "the crate is still whole at the smash shot";
    std::vector<engine::Rigidbody*> pieces = body->FragmentRoot()->GetComponentsInChildren<engine::Rigidbody>();
    ASSERT_GE(pieces.size(), 4u);
    for (engine::Rigidbody* piece : pieces) {
        const glm::vec3 p = piece->GetNode()->Position();
        EXPECT_LT(glm::distance(p, TeamDemo::kPropAt), 3.0f) << "near where the crate stood";
        EXPECT_GT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(TeamDemo::kPropAt.x, TeamDemo::kPropAt.z)), 0.3f)
            << "burst apart from its middle";
        EXPECT_GT(p.y, -0.3f) << "on the ground, not through it";
    }
}

}  // namespace
