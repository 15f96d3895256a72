/*
 * Sets up creatures and food for tests of eating and attacking, with physics and animation running
 * in a headless app. A test makes a creature with Make or MakePlayer, fits it with a mouth, an
 * attack or evolution through the Add methods, and places food next to it. Stepping the host then
 * lets the triggers and clips act. FinishMeal steps 20 frames, about 0.33 s, which is more than
 * the swallow takes.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorControllerJson.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/creatures/CreatureFixture.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/interactions/AttackTrigger.h"
#include "game/interactions/AttackTriggerComponent.h"
#include "game/interactions/MouthTrigger.h"

namespace living_test {

using creature_test::Creature;

// A controller whose "Attack" plays a lunge with its hit frame at 0.25 s.
inline std::shared_ptr<engine::AnimatorController> LungeController() {
    std::string error;
    // The hit falls halfway through the 0.5 s clip. Run and Death are declared as parameters, but
    // no transition here depends on them.
    auto c = engine::ParseAnimatorController(R"({
      "parameters": [ {"name": "Run", "type": "bool"}, {"name": "Attack", "type": "trigger"},
                      {"name": "Death", "type": "trigger"} ],
      "clips": [ {"name": "Idle", "builder": "IdleBob", "target": "Body"},
                 {"name": "Attack", "builder": "AttackLunge", "target": "Body", "length": 0.5, "hitTime": 0.25} ],
      "states": [ {"name": "Idle", "clip": "Idle", "loop": true, "transitions": [
                     {"to": "Attack", "conditions": [{"parameter": "Attack"}]}]},
                  {"name": "Attack", "clip": "Attack", "transitions": [{"to": "Idle", "exitTime": 1}]} ]
    })", "test/lunge", error);
    // A parse error is reported with its message but does not stop the test, and the caller then
    // gets a null controller.
    EXPECT_TRUE(c) << error;
    return c;
}

// Plain food: a holder root with an edible child, as the food templates are.
struct Food {
    // These are plain pointers to nodes and components of the scene; Food owns none of them. To
    // place the food, move root, and node follows as its child.
    engine::Node* root = nullptr;
    engine::Node* node = nullptr;
    Ostrel::FoodComponent* food = nullptr;
    engine::Collider* box = nullptr;
};

// Creatures with mouths and attacks, in a physics world, the game in Gameplay.
class LivingTest : public creature_test::CreatureTest {
protected:
    // Installed into the app in the constructor, so the physics world is there before a test makes
    // its first creature.
    engine::PhysicsWorld physics;
    engine::AnimationSystem animation{host.app};
    LivingTest() { physics.Install(host.app); }

    // The collider sits on the creature's food node, not on its root.
    static engine::Collider* Body(const Creature& c) { return c.food->GetComponent<engine::Collider>(); }

    Creature MakePlayer(const std::string& name, int stage = 2) {
        Creature c = Make(name, stage);
        c.root->AddComponent<Ostrel::PlayerComponent>();
        return c;
    }

    Ostrel::EvolutionComponent* AddEvolution(Creature& c) {
        auto* e = c.root->AddComponent<Ostrel::EvolutionComponent>();
        // The points are set before the brain's Setup, which has to run after the component is
        // added and ready.
        e->SetupPoints(0.0f, 1000.0f);
        c.brain->Setup();
        return e;
    }

    Ostrel::MouthTrigger* AddMouth(Creature& c) {
        engine::Node* mouth = scene.CreateNode("Mouth", c.food);
        // Relative to the food node, 0.6 along its z axis, so the mouth moves and turns with the
        // creature.
        mouth->SetLocalPosition({0, 0, 0.6f});
        // As a trigger the sphere reports overlaps and does not push other bodies away.
        mouth->AddComponent<engine::SphereCollider>()->isTrigger = true;
        auto* trigger = mouth->AddComponent<Ostrel::MouthTrigger>();
        // The mouth transform is the model, not the node that carries the trigger.
        trigger->mouthTransform = c.model;
        return trigger;
    }

    // The attack volume under "Food" and the hit-frame relay on the model.
    Ostrel::AttackTrigger* AddAttack(Creature& c) {
        // Swaps in the lunge controller, because the attack relies on a clip that has a hit frame.
        c.animator->SetController(LungeController());
        engine::Node* attack = scene.CreateNode("Attack", c.food);
        attack->SetLocalPosition({0, 0, 0.6f});
        attack->AddComponent<engine::SphereCollider>()->isTrigger = true;
        auto* trigger = attack->AddComponent<Ostrel::AttackTrigger>();
        trigger->mouthTransform = c.model;
        c.model->AddComponent<Ostrel::AttackTriggerComponent>();
        return trigger;
    }

    Food MakeFood(const std::string& name, float value = 1.0f, const char* tag = "Experience") {
        Food f;
        f.root = scene.CreateNode(name);
        // The tag, the food value and the collider go on this child; the holder root carries none
        // of them.
        f.node = scene.CreateNode("Food", f.root);
        f.node->SetTag(tag);
        f.food = f.node->AddComponent<Ostrel::FoodComponent>();
        f.food->value = value;
        f.box = f.node->AddComponent<engine::BoxCollider>();
        return f;
    }

    // Past the swallow's 0.25 s.
    void FinishMeal() { host.Step(20); }
};

}  // namespace living_test
