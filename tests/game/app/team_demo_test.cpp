// The team demo, headless with the game's content and layer matrix: three
// foxes join the wolf and keep to their places behind it while it walks,
// and the wolf breaks the crate on its path into pieces that burst apart.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/demolition/Demolishable.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/draw2d/Sprite.h"
#include "game/app/TeamDemo.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/interactions/DestructionSystem.h"
#include "game/interactions/HiringSystem.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"

using namespace Ostrel;

namespace {

constexpr int kFps = 60;
constexpr int kWidth = 540, kHeight = 1170;  // the game's window

struct TeamScene : ::testing::Test {
    engine::Assets& assets = testing_support::GameContent();
    engine::LogCapture log;
    // The window's shape of the screenshots, so the camera projects as there.
    engine::App app{(engine::Log::SetQuiet(true), testing_support::HeadlessScreen(kWidth, kHeight))};
    engine::Renderer renderer{app};
    engine::TweenManager tweens{app};
    engine::AnimationSystem animation{app};
    engine::PhysicsWorld physics;
    engine::Scene& scene = app.GetScene();

    void SetUp() override {
        ASSERT_TRUE(assets.Errors().empty()) << assets.Errors().front().Text();
        engine::Assets::SetCurrent(&assets);
        physics.Install(app);
        if (auto* settings = assets.Find<engine::PhysicsSettings>(engine::PhysicsSettings::kId))
            settings->ApplyTo(physics);
        TeamDemo::Register();
        scene.Build(TeamDemo::kBuildIndex);
    }
    void TearDown() override {
        for (const engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        engine::Assets::SetCurrent(nullptr);
        engine::RenderSettings::Current().Reset();
    }
    void RunUntil(float seconds) {
        while (engine::Time::GameTime() < double(seconds)) app.Frame(1.0f / kFps);
    }
    engine::Node* Player() const {
        auto* player = scene.FindFirst<PlayerComponent>();
        return player ? player->GetNode() : nullptr;
    }
};

TEST_F(TeamScene, ThreeFoxesFollowTheWolfInFormationWhileItWalks) {
    auto* hiring = scene.FindFirst<HiringSystem>();
    ASSERT_TRUE(hiring && Player());
    // A slow first frame, as a loaded machine's window has: its physics step
    // comes before the start steps, and the foxes touch the hiring volume there.
    app.Frame(0.1f);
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
    app.Frame(1.0f / kFps);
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

// The two moments in a window under Xvfb. Where the headless run puts each
// fox and most fragments at that moment, the window shows them, not grass;
// the window's frames are not the test's, so the samples are a few pixels wide.
TEST_F(TeamScene, ScreenshotsUnderXvfbShowTheTeamAndTheFragments) {
    if (const std::string why = testing_support::WhyNoScreenshots(); !why.empty()) GTEST_SKIP() << why;
    auto* hiring = scene.FindFirst<HiringSystem>();
    auto* destruction = scene.FindFirst<DestructionSystem>();
    ASSERT_TRUE(hiring && destruction);
    auto grassy = [](glm::ivec3 c) { return c.y > c.x + 30 && c.y > c.z + 30; };
    // The share of pixels in a box around a point that are not grass.
    auto notGrass = [&](const engine::Sprite& shot, glm::vec3 world, int half) {
        const glm::vec2 at(engine::Camera::Main()->WorldToScreenPoint(world));
        int own = 0, all = 0;
        for (int y = -half; y <= half; ++y)
            for (int x = -half; x <= half; ++x, ++all) own += !grassy(testing_support::PixelAt(shot, at + glm::vec2(x, y)));
        return float(own) / float(all);
    };
    std::string error;
    RunUntil(TeamDemo::kTeamShot);
    engine::SpritePtr team = testing_support::ShootUnderXvfb(
        "ostrel_team", "--demo team --seconds " + std::to_string(TeamDemo::kTeamShot), kWidth, kHeight, error);
    ASSERT_TRUE(team) << error;
    ASSERT_EQ(hiring->Team().size(), 3u);
    for (UnitComponent* member : hiring->Team())
        EXPECT_GT(notGrass(*team, member->GetNode()->Position() + glm::vec3(0, 0.3f, 0), 6), 0.5f)
            << "a fox is missing where it follows";
    EXPECT_GT(notGrass(*team, Player()->Position() + glm::vec3(0, 0.3f, 0), 6), 0.5f) << "the wolf is missing";

    RunUntil(TeamDemo::kSmashShot);
    engine::SpritePtr smash = testing_support::ShootUnderXvfb(
        "ostrel_smash", "--demo team --seconds " + std::to_string(TeamDemo::kSmashShot), kWidth, kHeight, error);
    ASSERT_TRUE(smash) << error;
    auto* body = destruction->Pool.begin()->second->GetComponent<engine::Demolishable>();
    ASSERT_TRUE(body->IsFractured());
    int shown = 0;
    std::vector<engine::Rigidbody*> pieces = body->FragmentRoot()->GetComponentsInChildren<engine::Rigidbody>();
    for (engine::Rigidbody* piece : pieces) shown += notGrass(*smash, piece->GetNode()->Position(), 4) > 0.5f;
    // Flying, they are where the headless run has them only within the
    // window's own frame steps; the thin ones (the crate's bands) miss first,
    // and on a loaded machine (a sanitizer build beside other builds) the
    // window's steps are long, so a third of them is what holds.
    EXPECT_GE(shown * 3, int(pieces.size())) << "of " << pieces.size() << " fragments show where they fly";
}

}  // namespace
