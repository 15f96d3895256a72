// The Meadow's creatures and food as the game's content holds them, in a
// physics world with the game's layers: the monkey's aiming, thrower, held
// dart and the dart it throws, and the wasp's poison in a real catcher's paws.
#include <gtest/gtest.h>

#include "ThrowFixture.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Camera.h"
#include "game/creatures/AimingComponent.h"
#include "game/interactions/CatchTrigger.h"
#include "game/creatures/VisionComponent.h"
#include "support/GameContent.h"

namespace {
using namespace Ostrel;

class LivingContent : public throw_test::ThrowTest {
protected:
    engine::Assets& content = testing_support::GameContent();

    void SetUp() override {
        ASSERT_TRUE(content.Errors().empty()) << content.Errors().front().Text();
        engine::Assets::SetCurrent(&content);
        // The game's layer matrix: a dart meets food volumes, not sight spheres.
        const auto* settings = content.Find<engine::PhysicsSettings>(engine::PhysicsSettings::kId);
        ASSERT_NE(settings, nullptr);
        settings->ApplyTo(physics);
        // The game's camera looks down on the meadow from behind the player.
        engine::Node* eye = scene.CreateNode("Main Camera");
        eye->SetPosition({0, 12, -10});
        eye->LookAt({0, 0, 3});
        eye->AddComponent<engine::Camera>()->isMain = true;
    }
    void TearDown() override { engine::Assets::SetCurrent(nullptr); }

    engine::Node* Spawn(const std::string& id, glm::vec3 at) {
        const auto* t = content.Find<engine::Template>(id);
        EXPECT_NE(t, nullptr) << id;
        return t ? t->Instantiate(scene, nullptr, at, glm::quat(1, 0, 0, 0)) : nullptr;
    }
};

TEST_F(LivingContent, TheMonkeyThrowsItsDartAtACreatureItSeesAndTheDartHurtsIt) {
    engine::Node* monkey = Spawn("templates/creatures/omnivore_monkey", {0, 0, 0});
    engine::Node* rabbit = Spawn("templates/creatures/herbivore_rabbit", {0, 0, 5});
    ASSERT_TRUE(monkey && rabbit);
    auto* vision = monkey->Find("Vision")->GetComponent<VisionComponent>();
    auto* aiming = monkey->Find("Food/Model")->GetComponent<AimingComponent>();
    engine::Node* weapon = monkey->Find("Food/Model/Weapon");
    ASSERT_TRUE(vision && aiming && weapon);
    EXPECT_EQ(vision->aiming.Get(), aiming) << "the sight feeds the aiming";
    Run(2);
    EXPECT_NE(aiming->throwingComponent.Get(), nullptr) << "the aiming found the root's thrower";
    auto* health = rabbit->Find("Food")->GetComponent<HealthComponent>();
    const int full = health->GetHealthAmount();
    ASSERT_GT(full, 1);

    // What the sight offers when the rabbit walks into it.
    vision->AddToTargets(rabbit->Find("Food/Model/Target Point"));
    Run(1);
    EXPECT_EQ(aiming->aimingTarget.Get(), rabbit->Find("Food/Model/Target Point"));
    Run(20);  // the release at 0.3 s: the dart leaves the hand and the held one is hidden
    ProjectileComponent* dart = LastProjectile();
    ASSERT_NE(dart, nullptr) << "nothing was thrown";
    EXPECT_EQ(dart->GetNode()->Name(), "Dart");
    EXPECT_EQ(dart->owner.Get(), monkey);
    EXPECT_FALSE(weapon->ActiveSelf());
    Run(60);
    EXPECT_LT(health->GetHealthAmount(), full) << "the dart missed the rabbit";
    EXPECT_TRUE(weapon->ActiveSelf()) << "the held dart came back";
    EXPECT_EQ(monkey->Find("Food")->GetComponent<HealthComponent>()->GetHealthAmount(),
              monkey->Find("Food")->GetComponent<HealthComponent>()->MaxHealth());
}

// The bird's paws take plain food whole; the wasp's sting kills the bird once
// the catch is done.
TEST_F(LivingContent, TheBirdThatCatchesAWaspDiesOfItAndOneThatCatchesABeetleDoesNot) {
    struct Case {
        const char* food;
        bool dies;
    };
    for (const Case& c : {Case{"templates/food/beetle", false}, Case{"templates/food/wasp", true}}) {
        SCOPED_TRACE(c.food);
        engine::Node* bird = Spawn("templates/creatures/omnivore_bird", {0, 0, 0});
        engine::Node* prey = Spawn(c.food, {0, 0, 20});
        ASSERT_TRUE(bird && prey);
        auto* catcher = bird->Find("Food/Catcher")->GetComponent<CatchTrigger>();
        ASSERT_NE(catcher, nullptr);
        Run(1);
        catcher->TriggerFunction(*prey->Find("Food")->GetComponent<engine::Collider>());
        Run(120);  // the grab, the hold and the shrink
        EXPECT_FALSE(prey->ActiveSelf()) << "the catch never finished";
        EXPECT_EQ(bird->GetComponent<DeathComponent>()->isDead, c.dies);
        // A caught prey hangs in the bird's hand and goes with it.
        if (!prey->Parent()) scene.DestroyImmediate(prey);
        scene.DestroyImmediate(bird);
    }
}

}  // namespace
