#include <gtest/gtest.h>

#include "ThrowFixture.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/shared/ResetSystem.h"
#include "support/ContentErrors.h"
#include "support/GameContent.h"
#include "support/GameSceneRun.h"

using namespace Ostrel;
using throw_test::Creature;
using throw_test::ThrowTest;

namespace {

TEST_F(ThrowTest, AThrownDartHitsTheAimedTargetAndNotItsThrower) {
    Creature thrower = Make("thrower", 2);
    ThrowingComponent* throwing = AddThrower(thrower);
    // Above, beside and behind: the dart must climb and turn to reach it.
    Creature target = MakeTarget("target", {5, 3, -4});
    std::vector<ProjectileComponent*> thrown;
    std::vector<engine::Node*> struck;
    auto thrownListener = ProjectileComponent::OnThrown.Subscribe([&](ProjectileComponent* p) { thrown.push_back(p); });
    auto stuckListener =
        ProjectileComponent::OnStuck.Subscribe([&](ProjectileComponent*, engine::Node* n) { struck.push_back(n); });
    Run(1);
    throwing->Attack(target.food);
    Run(20);  // released at 0.3 s, inside the thrower's own body
    ProjectileComponent* dart = LastProjectile();
    ASSERT_NE(dart, nullptr);
    EXPECT_EQ(thrown, std::vector<ProjectileComponent*>{dart});
    EXPECT_TRUE(struck.empty()) << "the thrower's own body does not stop it";
    glm::vec3 toTarget = glm::normalize(target.food->Position() - dart->GetNode()->Position());
    EXPECT_NEAR(glm::dot(dart->GetNode()->Up(), toTarget), 1.0f, 1e-3f);
    EXPECT_NEAR(dart->GetNode()->LocalScale().x, 1.25f * 0.5f, 1e-5f);
    Run(60);
    EXPECT_EQ(thrower.health->GetHealthAmount(), 3);
    EXPECT_FALSE(thrower.death->isDead);
    // Damage 5 on health 3: dead, the dart stuck in its body with its collider off.
    EXPECT_EQ(target.health->GetHealthAmount(), 0);
    EXPECT_TRUE(target.death->isDead);
    EXPECT_EQ(dart->GetNode()->Parent(), target.food);
    EXPECT_EQ(struck, std::vector<engine::Node*>{target.food});
    EXPECT_TRUE(dart->stuck);
    EXPECT_FALSE(dart->colliderBody->Enabled());
    EXPECT_EQ(ProjectileComponent::List.Count(), 0u);
}

// The up axis of the aim points at the target, whichever way it lies.
TEST(ThrowAim, TheUpAxisPointsAtTheTarget) {
    const glm::vec3 targets[] = {{0, 0, 5}, {3, 4, 0}, {0, 10, 0}, {0, -3, 0}, {-2, 1, -7}, {0.001f, 8, 0}};
    for (glm::vec3 to : targets) {
        SCOPED_TRACE(testing::Message() << to.x << ", " << to.y << ", " << to.z);
        glm::vec3 from(1, 1, 1);
        glm::quat aim = ThrowingComponent::AimAt(from, from + to, glm::quat(1, 0, 0, 0));
        glm::vec3 up = aim * glm::vec3(0, 1, 0);
        EXPECT_NEAR(glm::dot(up, glm::normalize(to)), 1.0f, 1e-3f);
        EXPECT_NEAR(glm::length(aim), 1.0f, 1e-5f);
    }
    glm::quat weapon = glm::angleAxis(0.7f, glm::vec3(0, 0, 1));
    glm::quat same = ThrowingComponent::AimAt({2, 2, 2}, {2, 2, 2}, weapon);
    EXPECT_NEAR(glm::dot(same, weapon), 1.0f, 1e-6f);
}

TEST_F(ThrowTest, TheReleaseAndTheWeaponFollowTheThrowTime) {
    Creature thrower = Make("thrower", 2);
    ThrowingComponent* throwing = AddThrower(thrower, 2.0f, 0.3f);
    engine::Node* weapon = throwing->weaponTransform.Get();
    Run(1);
    throwing->Attack(nullptr);
    Run(17);  // 0.28 s
    EXPECT_EQ(LiveProjectiles(), 0u);
    EXPECT_TRUE(weapon->ActiveSelf());
    Run(3);  // 0.33 s
    EXPECT_EQ(LiveProjectiles(), 1u);
    EXPECT_FALSE(weapon->ActiveSelf());
    EXPECT_NEAR(weapon->LocalScale().x, 0.15f * 0.5f, 1e-5f);
    // Without a target the dart keeps the weapon's rotation: straight up here.
    EXPECT_NEAR(LastProjectile()->GetNode()->Up().y, 1.0f, 1e-4f);
    Run(32);  // 0.87 s
    EXPECT_FALSE(weapon->ActiveSelf());
    Run(4);  // 0.93 s: back, and growing
    EXPECT_TRUE(weapon->ActiveSelf());
    EXPECT_LT(weapon->LocalScale().x, 0.5f);
    Run(14);  // 1.17 s
    EXPECT_NEAR(weapon->LocalScale().x, 0.5f, 1e-5f);
}

TEST_F(ThrowTest, AThrowerKeepsItsCooldownAndAnAbortRestartsIt) {
    struct Case {
        const char* name;
        int abortAtFrame;  // -1: no abort
        int secondAtFrame;
        size_t thrown;
    };
    const Case cases[] = {
        {"SecondWithinTheCooldown", -1, 30, 1},
        {"SecondAfterTheCooldown", -1, 66, 2},
        {"AbortRestartsTheFullCooldown", 48, 66, 1},
        {"AfterTheRestartedCooldown", 48, 112, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Creature thrower = Make("thrower", 2);
        ThrowingComponent* throwing = AddThrower(thrower, 1.0f, 0.3f);
        Run(1);
        throwing->Attack(nullptr);
        for (int frame = 1; frame <= 140; ++frame) {
            Run(1);
            if (frame == c.abortAtFrame) throwing->AbortAttack();
            if (frame == c.secondAtFrame) throwing->Attack(nullptr);
        }
        EXPECT_EQ(LiveProjectiles(), c.thrown);
        scene.DestroyImmediate(thrower.root);
        for (auto& p : ProjectileComponent::Live)
            if (p) scene.DestroyImmediate(p->GetNode());
        ProjectileComponent::Live.clear();
    }
}

TEST_F(ThrowTest, AbortingForgetsTheTargetYetTheThrowUnderWayStillReleases) {
    Creature thrower = Make("thrower", 2);
    ThrowingComponent* throwing = AddThrower(thrower, 1.0f, 0.3f);
    Creature target = MakeTarget("target", {6, 0, 0});
    Run(1);
    throwing->Attack(target.food);
    Run(6);
    throwing->AbortAttack();
    EXPECT_FALSE(throwing->currentTarget);
    EXPECT_GT(throwing->nextThrow, engine::Time::GameTime() + 0.99);
    Run(20);
    ASSERT_EQ(LiveProjectiles(), 1u);
    // Not turned toward the target: the weapon's own up.
    EXPECT_NEAR(LastProjectile()->GetNode()->Up().y, 1.0f, 1e-4f);
}

// A long run keeps a bounded number of darts: lost ones go after their
// flight time, stuck ones after their lifetime even inside a creature that
// was switched off meanwhile.
TEST_F(ThrowTest, DartsGoOnceTheirTimeIsUpSoALongRunStaysBounded) {
    Creature thrower = Make("thrower", 2);
    ThrowingComponent* throwing = AddThrower(thrower, 0.5f, 0.1f);
    size_t most = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        throwing->Attack(nullptr);  // as the aiming asks, every frame
        Run(1);
        most = std::max(most, LiveProjectiles());
    }
    // Three seconds of flight at one dart every half second.
    EXPECT_LE(most, 7u);
    EXPECT_GE(most, 6u);

    Creature target = MakeTarget("target", {6, 0, 0}, 100);
    ProjectileComponent* dart = this->dart->Instantiate(scene, nullptr, {3, 0, 0}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)))
                                    ->GetComponent<ProjectileComponent>();
    engine::Ref<engine::Node> stuck(dart->GetNode());
    Run(30);
    ASSERT_TRUE(dart->stuck);
    EXPECT_EQ(target.health->GetHealthAmount(), 95);
    target.root->SetActive(false);  // e.g. caught or parked by the stage
    Run(60 * 2 + 5);
    EXPECT_FALSE(stuck);
}

TEST_F(ThrowTest, AStuckDartSwitchedOnAgainDoesNotFlyOn) {
    Creature target = MakeTarget("target", {3, 0, 0}, 100);
    ProjectileComponent* dart = this->dart->Instantiate(scene, nullptr, {1, 0, 0}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)))
                                    ->GetComponent<ProjectileComponent>();
    Run(20);
    ASSERT_TRUE(dart->stuck);
    target.root->SetActive(false);
    target.root->SetActive(true);
    EXPECT_FALSE(ProjectileComponent::List.Contains(dart));
}

}  // namespace

namespace {

// In the game scene darts fly during gameplay and hang still once the run
// is lost.
TEST(ProjectilesInTheGameScene, DartsFlyOnlyInGameplay) {
    engine::MemoryPrefStore store;
    testing_support::GameSceneRun run(store);
    run.Start();
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    engine::Node* node = run.scene.CreateNode("dart");
    node->SetPosition({0, 100, 0});  // high above the stage, where nothing else is
    auto* dart = node->AddComponent<ProjectileComponent>();
    dart->speed = 6.0f;
    run.host.Step(31);
    EXPECT_NEAR(node->Position().y, 103.0f, 0.15f);
    ResetSystem::i->ResetDeath();
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Defeated);
    float y = node->Position().y;
    run.host.Step(30);
    EXPECT_EQ(node->Position().y, y);
    run.scene.DestroyImmediate(node);
}

}  // namespace

namespace {

// The game's dart: on the projectile layer, a trigger (the bodies it sticks in
// are solid), with a speed, damage and both of its times.
TEST(ProjectileContent, TheGamesDartIsAThrowableProjectile) {
    engine::Assets& assets = testing_support::GameContent();
    ASSERT_TRUE(assets.Errors().empty()) << testing_support::ErrorsOf(assets);
    const auto* dart = assets.Find<engine::Template>("templates/projectiles/dart");
    ASSERT_NE(dart, nullptr);
    testing_support::HeadlessApp host;
    engine::Node* copy = dart->Instantiate(host.Scene());
    EXPECT_EQ(copy->Layer(), 14);
    auto* projectile = copy->GetComponent<ProjectileComponent>();
    ASSERT_NE(projectile, nullptr);
    EXPECT_GT(projectile->speed, 0.0f);
    EXPECT_GE(projectile->damage, 1);
    EXPECT_GT(projectile->lifetime, 0.0f);
    EXPECT_GT(projectile->maxFlightTime, 0.0f);
    ASSERT_TRUE(projectile->colliderBody);
    EXPECT_TRUE(projectile->colliderBody->isTrigger);
    host.Scene().DestroyImmediate(copy);
}

}  // namespace
