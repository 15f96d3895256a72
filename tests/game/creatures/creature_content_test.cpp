// The first world's creatures and food as the game's content holds them,
// alive in play: who eats what, the two forms of each creature, and a real
// death scattering real loot.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Template.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/data/ScriptableCreature.h"
#include "support/GameContent.h"
#include "CreatureFixture.h"

namespace {
using namespace Ostrel;

// Each entry is the tail of two ids: "templates/creatures/<form>" for the creature as the world
// spawns it and "creatures/<form>" for its ScriptableCreature. A form added here therefore needs
// both assets, or the tests below fail on it.
constexpr std::array<const char*, 10> kForms = {"omnivore_mouse",  "omnivore_bird",   "omnivore_monkey", "omnivore_boar",
                                                "herbivore_rabbit", "herbivore_deer", "herbivore_goat",  "carnivore_fox",
                                                "carnivore_wolf",   "carnivore_bear"};
constexpr std::array<const char*, 4> kFood = {"berry", "nut", "beetle", "wasp"};

// Runs the loaded game content inside the creature test scene. The content is made current for the
// length of one test, and animation is attached to the app so that clips such as the wolf's death
// play while the host steps.
class CreatureContent : public creature_test::CreatureTest {
protected:
    engine::Assets& assets = testing_support::GameContent();
    engine::AnimationSystem animation{host.app};

    void SetUp() override {
        // A fatal failure here skips the test body, so no test runs on content that did not load.
        // The message is only built when the check fails, so front() is not reached on an empty
        // error list.
        ASSERT_TRUE(assets.Errors().empty()) << assets.Errors().front().Text();
        engine::Assets::SetCurrent(&assets);
    }
    void TearDown() override { engine::Assets::SetCurrent(nullptr); }

    // An unknown id is recorded as a failure and gives null. It has to be EXPECT, since ASSERT
    // only works in a function returning void. The tests use the result without checking it, so a
    // missing template ends in a null dereference right after the message.
    engine::Node* Spawn(const std::string& id, glm::vec3 at = glm::vec3(0.0f)) {
        const auto* t = assets.Find<engine::Template>(id);
        EXPECT_NE(t, nullptr) << id;
        return t ? t->Instantiate(scene, nullptr, at, glm::quat(1, 0, 0, 0)) : nullptr;
    }
    // The brain sits on the root, while the food part sits on the child named "Food". Loose food
    // and creatures share that second layout, so FoodOf serves both. Neither accepts a node
    // without its part.
    static BrainComponent& Brain(engine::Node* creature) { return *creature->GetComponent<BrainComponent>(); }
    static FoodComponent& FoodOf(engine::Node* thing) { return *thing->Find("Food")->GetComponent<FoodComponent>(); }
};

TEST_F(CreatureContent, EveryFormEatsThePlainFoodAndOnlyMeatEatersEatCreatures) {
    engine::Node* mouse = Spawn("templates/creatures/omnivore_mouse", {0, 0, 40});
    std::array<engine::Node*, kFood.size()> food{};
    for (size_t f = 0; f < kFood.size(); ++f) food[f] = Spawn(std::string("templates/food/") + kFood[f], {3.0f * f, 0, -40});
    std::array<engine::Node*, kForms.size()> forms{};
    for (size_t i = 0; i < kForms.size(); ++i)
        forms[i] = Spawn(std::string("templates/creatures/") + kForms[i], {4.0f * i, 0, 0});
    // The groups stand 40 units apart along z, with the forms in a row 4 units apart.
    host.Step(3);
    for (size_t i = 0; i < kForms.size(); ++i) {
        SCOPED_TRACE(kForms[i]);
        const BrainComponent& brain = Brain(forms[i]);
        for (size_t f = 0; f < kFood.size(); ++f) EXPECT_TRUE(brain.CanEatFood(FoodOf(food[f]))) << kFood[f];
        // Plant eaters leave creatures alone; the others eat a mouse of a lower
        // stage (at the mouse's own stage the levels decide).
        if (brain.Type == EEvolutionType::Herbivorous) {
            EXPECT_FALSE(brain.CanEatFood(FoodOf(mouse)));
        } else if (brain.GetStage() > FoodOf(mouse).GetStage()) {
            EXPECT_TRUE(brain.CanEatFood(FoodOf(mouse)));
        }
    }
}

// No step is run, so this compares the two nodes exactly as they were instantiated. They share a
// name and an evolution type and differ in three marks: the UnitComponent, the "Player" tag and
// the health part's player flag.
TEST_F(CreatureContent, TheWorldSpawnsAHireableCreatureAndThePlayerTakesItsOwnForm) {
    for (const char* form : kForms) {
        SCOPED_TRACE(form);
        engine::Node* world = Spawn(std::string("templates/creatures/") + form);
        const auto* creature = assets.Find<ScriptableCreature>(std::string("creatures/") + form);
        ASSERT_TRUE(creature && creature->Object);
        EXPECT_GT(creature->Speed, 0.0f);
        EXPECT_GT(creature->Health, 0);
        engine::Node* player = creature->Object->Instantiate(scene);
        EXPECT_EQ(player->Name(), world->Name());
        EXPECT_NE(world->GetComponent<UnitComponent>(), nullptr);
        EXPECT_EQ(player->GetComponent<UnitComponent>(), nullptr);
        EXPECT_FALSE(world->CompareTag("Player"));
        EXPECT_TRUE(player->CompareTag("Player"));
        EXPECT_FALSE(world->Find("Food")->GetComponent<HealthComponent>()->Player());
        EXPECT_TRUE(player->Find("Food")->GetComponent<HealthComponent>()->Player());
        EXPECT_EQ(Brain(player).Type, Brain(world).Type);
    }
}

TEST_F(CreatureContent, ARealDeathScattersItsLootAsFoodThatTheMouseMayEat) {
    engine::Node* wolf = Spawn("templates/creatures/carnivore_wolf");
    engine::Node* mouse = Spawn("templates/creatures/omnivore_mouse", {0, 0, 40});
    engine::Node* loot = wolf->Find("Food/Loot");
    ASSERT_NE(loot, nullptr);
    // This is a copy of the child list, so the same pieces can be checked after the death whatever
    // happens to their place under "Loot".
    std::vector<engine::Node*> pieces = loot->Children();
    ASSERT_FALSE(pieces.empty());
    host.Step(3);
    for (engine::Node* piece : pieces) EXPECT_FALSE(piece->ActiveInHierarchy()) << piece->Name() << " waits hidden";
    auto* health = wolf->Find("Food")->GetComponent<HealthComponent>();
    // One hit worth the full maximum is enough to kill, whatever health the wolf has left.
    health->TakeDamage(health->MaxHealth(), nullptr, false);
    host.Step(60 * 3);  // the death clip, then every jump has landed
    EXPECT_FALSE(wolf->ActiveSelf());
    for (engine::Node* piece : pieces) {
        SCOPED_TRACE(piece->Name());
        EXPECT_TRUE(piece->ActiveInHierarchy());
        // The edible part is the piece's first child, not the piece itself, so both have to be on:
        // the piece active and its food enabled.
        auto* food = piece->GetChild(0)->GetComponent<FoodComponent>();
        ASSERT_NE(food, nullptr);
        EXPECT_TRUE(food->Enabled());
        EXPECT_TRUE(Brain(mouse).CanEatFood(*food));
    }
}

}  // namespace
