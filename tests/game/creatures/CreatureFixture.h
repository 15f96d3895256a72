/*
 * Builds small creatures by hand in a headless scene, so that tests can drive their components one
 * call or one frame at a time. The fixture holds the app, the tweens and the scene and puts the
 * game in Gameplay; Make then adds the nodes and components, links them and hands back pointers to
 * the parts. The scene owns those parts, so a pointer is good only until its node is destroyed.
 * The game state is a static that outlives each test, so the fixture's destructor clears it.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerJson.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/DeathComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/LevelComponent.h"
#include "game/creatures/MoveComponent.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/GameState.h"
#include "support/HeadlessApp.h"

namespace creature_test {

// A controller with the parameters every creature model declares.
inline std::shared_ptr<engine::AnimatorController> ModelController() {
    std::string error;
    auto c = engine::ParseAnimatorController(R"({
      "parameters": [ {"name": "Run", "type": "bool"}, {"name": "Attack", "type": "trigger"},
                      {"name": "Death", "type": "trigger"} ],
      "clips": [ {"name": "Idle", "builder": "IdleBob", "target": "Body"},
                 {"name": "Death", "builder": "DeathFall", "target": "Body", "length": 0.5} ],
      "states": [ {"name": "Idle", "clip": "Idle", "loop": true}, {"name": "Death", "clip": "Death"} ],
      "anyState": [ {"to": "Death", "conditions": [ {"parameter": "Death"} ]} ]
    })", "test/creature", error);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // result cannot do.
    EXPECT_TRUE(c) << error;
    return c;
}

// The parts of one hand-built creature, named as the creature template names them.
struct Creature {
    engine::Node* root = nullptr;
    engine::Node* food = nullptr;
    engine::Node* model = nullptr;
    Ostrel::BrainComponent* brain = nullptr;
    Ostrel::MoveComponent* move = nullptr;
    Ostrel::FoodComponent* foodPart = nullptr;
    Ostrel::HealthComponent* health = nullptr;
    Ostrel::DeathComponent* death = nullptr;
    engine::Animator* animator = nullptr;
};

// A headless app with tweens, routines and a game state set by hand.
class CreatureTest : public ::testing::Test {
protected:
    testing_support::HeadlessApp host;
    // Members are initialised in the order they are declared, so host has to stay above tweens and
    // scene, which are both made from it.
    engine::TweenManager tweens{host.app};
    engine::Scene& scene = host.Scene();

    CreatureTest() { SetState(Ostrel::EGamestate::Gameplay); }
    ~CreatureTest() override { Ostrel::Bootstrap::currentState.reset(); }

    // Puts a new state object in place directly, with no transition run. A test may call it again
    // at any point, for example before building creatures or between two updates.
    static void SetState(Ostrel::EGamestate type) {
        Ostrel::Bootstrap::currentState = std::make_shared<Ostrel::GameState>(
            type, false, std::vector<Ostrel::EGamestate>{}, std::vector<Ostrel::GameSystem*>{});
    }

    // root (brain, move, death[, level]) / Food (food, health, box) / Food/Model (animator).
    Creature Make(const std::string& name, int stage = 1, int power = 1, bool withLevel = false, int maxHealth = 3) {
        Creature c;
        // The links and values are all set before EndBuild. The start steps come later still, with
        // the caller's first host.Step(), so a test can change fields in between.
        scene.BeginBuild();
        c.root = scene.CreateNode(name);
        c.food = scene.CreateNode("Food", c.root);
        c.food->SetTag("Experience");
        c.model = scene.CreateNode("Model", c.food);
        c.animator = c.model->AddComponent<engine::Animator>();
        c.animator->SetController(ModelController());
        c.foodPart = c.food->AddComponent<Ostrel::FoodComponent>();
        c.foodPart->stage = stage;
        c.health = c.food->AddComponent<Ostrel::HealthComponent>();
        c.health->maxHealth = maxHealth;
        c.food->AddComponent<engine::BoxCollider>();
        c.brain = c.root->AddComponent<Ostrel::BrainComponent>();
        c.brain->stage = stage;
        c.brain->power = power;
        c.brain->foodPart = c.foodPart;
        // Matches the tag given to the Food node above, so creatures made here list each other as
        // food.
        c.brain->FoodTags = {"Experience"};
        c.move = c.root->AddComponent<Ostrel::MoveComponent>();
        c.move->AnimatorComponent = c.animator;
        c.death = c.root->AddComponent<Ostrel::DeathComponent>();
        c.death->animator = c.animator;
        // Optional because having a level changes the diet rule: at equal stages a level on the
        // eater decides before health, units or hardness are looked at.
        if (withLevel) c.root->AddComponent<Ostrel::LevelComponent>();
        scene.EndBuild();
        return c;
    }
};

}  // namespace creature_test
