/*
 * Plays thirty simulated seconds with a steered player, a grazer, a hunter and two patches of
 * berries, then checks who ate, fled and chased. Each frame sets the player's input, updates the
 * brains and the movement by hand and then steps the host. Who ate what is read from the scene
 * tree, since a swallowed thing ends up under its eater's model.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LivingFixture.h"
#include "engine/core/Random.h"
#include "game/creatures/BrainSystem.h"
#include "game/creatures/MovementSystem.h"
#include "game/creatures/VisionComponent.h"
#include "game/creatures/VisionSystem.h"
#include "game/interactions/TriggerSystem.h"

using namespace Ostrel;
using living_test::Creature;
using living_test::Food;
using living_test::LivingTest;

namespace {

// A small stage built in code: the player, a grazer, a hunter and berries,
// with the trigger, vision, brain and movement systems running each frame.
class LivingScene : public LivingTest {
protected:
    TriggerSystem* triggers = scene.CreateNode("TriggerSystem")->AddComponent<TriggerSystem>();
    VisionSystem* vision = scene.CreateNode("VisionSystem")->AddComponent<VisionSystem>();
    BrainSystem brains;
    MovementSystem movement;
    std::vector<Food> berries;

    LivingScene() { triggers->OnInit(); }

    // The last argument of Make is one point of health, so a single accepted bite swallows the
    // creature. The sight sphere hangs under the root and so travels with it.
    Creature Creature_(const std::string& name, int stage, glm::vec3 at, float sight) {
        Creature c = Make(name, stage, 1, false, 1);
        c.root->SetPosition(at);
        c.move->MoveSpeed = 12.0f;  // computer creatures go at a third of it
        c.move->RotationSpeed = 20.0f;
        AddMouth(c);
        engine::Node* eye = scene.CreateNode("Vision", c.root);
        auto* sphere = eye->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = sight;
        auto* v = eye->AddComponent<VisionComponent>();
        v->Body = c.root;
        v->noCooldown = true;
        return c;
    }
    // Rows of four, two units apart: index 5 lands at +2 in x and +2 in z. Names count on from the
    // list's size, so a second patch does not repeat them.
    void Berries(glm::vec3 around, int count) {
        for (int i = 0; i < count; ++i) {
            Food f = MakeFood("berry" + std::to_string(berries.size()));
            f.root->SetPosition(around + glm::vec3(float(i % 4) * 2.0f, 0, float(i / 4) * 2.0f));
            berries.push_back(f);
        }
    }
    // The player's thumb: toward the nearest berry still there.
    static void Steer(Creature& player, const std::vector<Food>& food) {
        glm::vec3 at = player.root->Position();
        const Food* best = nullptr;
        // A berry loses its tag at the moment it is taken, so the tag test skips one that is still
        // shrinking in a mouth.
        for (const Food& f : food)
            if (f.node->CompareTag("Experience") && f.root->ActiveInHierarchy() &&
                (!best || glm::distance(at, f.root->Position()) < glm::distance(at, best->root->Position())))
                best = &f;
        // With nothing left to eat, the inputs stay as the last call set them.
        if (!best) return;
        glm::vec3 to = best->root->Position() - at;
        player.move->HorizontalMovement = to.x;
        player.move->VerticalMovement = to.z;
    }
    // Input and decisions come before the movement update, so they count in the same frame.
    void Frame(Creature& player) {
        Steer(player, berries);
        brains.OnUpdate();
        movement.OnUpdate();
        host.Step();
    }
};

TEST_F(LivingScene, CreaturesEatFleeAndChaseAndThePlayerGrowsByEating) {
    engine::Random::Seed(3);
    Creature player = MakePlayer("player", 2);
    player.move->MoveSpeed = 6.0f;
    AddMouth(player);
    EvolutionComponent* growth = AddEvolution(player);
    // The two stand 12 apart: within the hunter's sight of 14 but beyond the grazer's 6, so the
    // hunter can notice first.
    Creature grazer = Creature_("grazer", 1, {-30, 0, 0}, 6.0f);
    Creature hunter = Creature_("hunter", 3, {-30, 0, 12}, 14.0f);
    Berries({5, 0, 5}, 8);      // the player's
    Berries({-30, 0, -6}, 4);   // beside the grazer
    host.Step();
    player.brain->SetEnabled(false);  // the player is steered, not decided

    bool grazerFled = false, hunterChased = false;
    // Fleeing and chasing may last only a few frames, so each is noted whenever it occurs in the
    // 1800 frames.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frame(player);
        grazerFled |= grazer.brain->GetPredator() == hunter.root;
        hunterChased |= hunter.brain->GetTarget() == grazer.food;
    }
    EXPECT_GT(growth->GetPoints(), 4.0f);
    EXPECT_TRUE(grazerFled);
    EXPECT_TRUE(hunterChased);
    int eatenByGrazer = 0;
    for (const Food& f : berries) eatenByGrazer += f.root->Parent() == grazer.model;
    int eatenByHunter = grazer.root->Parent() == hunter.model;
    EXPECT_GT(eatenByGrazer + eatenByHunter, 0) << "nobody but the player ate";
}

}  // namespace
