// The first world as the game ships it, played headless with the engine's
// physics, animation and tweens: the player eats and grows, and a stage with
// a hunter in its creature list becomes dangerous for a player who stands
// still (the savanna: foxes roam it and a wolf is its carnivore), without
// being lost in its first seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Assets.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FilePrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiModule.h"
#include "engine/demolition/Demolishable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/DemolishComponent.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/UIManager.h"
#include "game/interactions/DestructionSystem.h"
#include "game/screens/DefeatedScreenUI.h"
#include "game/world/PlayerLoadingSystem.h"
#include "support/ContentErrors.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"
#include "support/HeadlessGameModules.h"

using namespace Ostrel;

namespace {

constexpr int kFps = 60;

// A data folder of the test's own, emptied, as a first launch finds it.
std::string FreshDataDir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("living_world_" + std::string(test->name()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

// The game scene over the game's content with every engine module a run has.
class LivingWorld : public ::testing::Test {
protected:
    engine::Assets& assets = testing_support::GameContent();
    engine::PrefStore* previousStore = engine::PrefStore::Current();
    engine::FilePrefStore prefs{FreshDataDir()};  // the saved game as a real run writes it: prefs.json
    testing_support::HeadlessApp host;
    testing_support::HeadlessGameModules modules{host.app, &assets};
    engine::Scene& scene = host.Scene();

    LivingWorld() {
        engine::PrefStore::SetCurrent(&prefs);
        engine::Assets::SetCurrent(&assets);
    }
    ~LivingWorld() override {
        engine::Input::ReleaseAxes();
        engine::Assets::SetCurrent(nullptr);
        engine::PrefStore::SetCurrent(previousStore);
    }

    // Starts the game on a stage of the first world, as a retry into it would:
    // a record naming the stage that skips the menu.
    // A `creature` (a ScriptableCreature id) plays that form.
    void Play(const std::string& stage, const std::string& creature = "") {
        ASSERT_TRUE(assets.Errors().empty()) << testing_support::ErrorsOf(assets);
        const std::string form = creature.empty() ? "" : R"(, "PlayerCreature": ")" + creature + R"(")";
        prefs.SetString("saveKey", R"({"IsFirstLaunch": false, "IsSkippingMenu": true, "CurrentStage": ")" + stage +
                                       R"(")" + form + "}");
        scene.Build(0);
        host.Step(2);
        ASSERT_NE(Player(), nullptr);
    }
    engine::Node* Player() const {
        auto* loader = scene.FindFirst<PlayerLoadingSystem>();
        return loader ? loader->GetPlayer() : nullptr;
    }
    float Points() const {
        auto* growth = Player()->GetComponent<EvolutionComponent>();
        return growth ? growth->GetPoints() : 0.0f;
    }

    // The player record in prefs.json, read back with a plain JSON parser.
    nlohmann::json Saved() const {
        std::ifstream in(prefs.Path());
        return nlohmann::json::parse(nlohmann::json::parse(in).at("saveKey").get<std::string>());
    }
    // Steers toward food until the player's points rise; false if they never do in `seconds`.
    bool EatWithin(float seconds) {
        const float start = Points();
        for (int frame = 0; frame < int(seconds * kFps); ++frame) {
            SteerTowardFood();
            host.Step();
            if (Points() > start) return true;
        }
        return false;
    }

    // The nearest food in sight that the player's diet allows, or nothing.
    const engine::Node* NearestMeal() const {
        const engine::Node* player = Player();
        const auto* brain = player->GetComponent<BrainComponent>();
        const engine::Node* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (FoodComponent* food : scene.FindAll<FoodComponent>()) {
            engine::Node* node = food->GetNode();
            if (!food->Enabled() || !node->ActiveInHierarchy() || node->IsChildOf(player) || !brain->CanEatFood(*food))
                continue;
            float d = glm::distance(node->Position(), player->Position());
            if (d < bestDistance) best = node, bestDistance = d;
        }
        return best;
    }
    // The player's thumb: pushes the joystick toward the nearest meal.
    void SteerTowardFood() {
        const engine::Node* meal = NearestMeal();
        if (!meal) return engine::Input::ReleaseAxes();
        glm::vec3 to = meal->Position() - Player()->Position();
        glm::vec2 axes(to.x, to.z);
        if (glm::length(axes) < 1e-3f) return;
        engine::Input::HoldAxes(glm::normalize(axes));
    }
};

TEST_F(LivingWorld, SteeringTowardFoodForAMinuteRaisesThePlayersPoints) {
    Play("stages/meadow_0");
    const float start = Points();
    float afterTen = start;
    for (int frame = 0; frame < 60 * kFps; ++frame) {
        SteerTowardFood();
        host.Step();
        if (frame == 10 * kFps) afterTen = Points();
    }
    EXPECT_GT(afterTen, start) << "the first meal takes longer than ten seconds";
    EXPECT_GE(Points(), start + 20.0f) << "a minute of eating brings less than a handful of meals";
    EXPECT_GT(Player()->GetComponent<EvolutionComponent>()->GetStage(), 0) << "the player never grew";
}

// Eat, die, retry from the defeat screen: the same stage again from zero,
// and the next meal is saved in prefs.json at once.
TEST_F(LivingWorld, ARetryAfterDeathReplaysTheStageFromZeroAndTheNextMealIsSaved) {
    Play("stages/meadow_0");
    ASSERT_TRUE(EatWithin(20.0f)) << "no meal in 20 s of steering toward food";
    EXPECT_FLOAT_EQ(Saved()["CurrentProgress"].get<float>(), Points());
    EXPECT_GT(Points(), 0.0f);

    auto* health = Player()->GetComponentInChildren<HealthComponent>();
    ASSERT_NE(health, nullptr);
    health->TakeDamage(health->GetHealthAmount(), nullptr, false);
    host.Step(kFps);
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Defeated);
    EXPECT_EQ(Saved()["CurrentProgress"], 0.0) << "the death kept the lost run's progress";

    auto* defeat = UIManager::GetUIScreen<DefeatedScreenUI>();
    ASSERT_NE(defeat, nullptr);
    ASSERT_TRUE(defeat->mainButton);
    defeat->mainButton->onClick.Raise();
    // The fade, the reload, the stage loading behind it; looked at on the
    // first frame of play, before the paws can catch what lies near the start.
    auto playing = [&] {  // no state at all while the scene reloads
        return Bootstrap::currentState && Bootstrap::GetCurrentGamestate() == EGamestate::Gameplay && Player();
    };
    for (int frame = 0; frame < 3 * kFps && !playing(); ++frame) host.Step();
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Points(), 0.0f);
    nlohmann::json saved = Saved();
    EXPECT_EQ(saved["CurrentStage"], "stages/meadow_0");
    EXPECT_EQ(saved["CurrentProgress"], 0.0);
    EXPECT_EQ(saved["IsSkippingMenu"], false);

    ASSERT_TRUE(EatWithin(20.0f)) << "no meal in 20 s after the retry";
    saved = Saved();
    EXPECT_GT(saved["CurrentProgress"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(saved["CurrentProgress"].get<float>(), Points());
    EXPECT_EQ(saved["CurrentStage"], "stages/meadow_0");
}

TEST_F(LivingWorld, APlayerStandingStillInTheSavannaIsAttackedWithinTwoMinutes) {
    Play("stages/meadow_3");
    auto* health = Player()->GetComponentInChildren<HealthComponent>();
    ASSERT_NE(health, nullptr);
    const int full = health->GetHealthAmount();
    int hurtAt = -1;
    for (int frame = 0; frame < 120 * kFps && hurtAt < 0; ++frame) {
        host.Step();
        if (health->GetHealthAmount() < full) hurtAt = frame;
    }
    EXPECT_GE(hurtAt, 0) << "nothing attacked the player in 120 s";
    // Alive at ten seconds, hurt or not.
    for (int frame = hurtAt; frame <= 10 * kFps; ++frame) host.Step();
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay) << "the stage is lost in its first ten seconds; hurt at " << hurtAt << " health " << health->GetHealthAmount() << "/" << full;
}

// The heath's first chunk has a crate by the start. A wolf grown enough to
// demolish walks into it: the crate is gone, and the fragments of the stage's
// pooled crate body stand where it stood, burst apart, fall and come to lie
// on the ground.
TEST_F(LivingWorld, AWolfWalkingIntoACrateBreaksItIntoFragmentsThatFall) {
    Play("stages/meadow_2", "creatures/carnivore_wolf");
    auto* demolish = Player()->GetComponent<DemolishComponent>();
    ASSERT_NE(demolish, nullptr);
    demolish->UpdateDemolish(demolish->requiredSize);  // as growing to the wolf's required size does
    engine::Node* crate = nullptr;
    for (engine::MeshRenderer* r : scene.FindAll<engine::MeshRenderer>()) {
        engine::Node* n = r->GetNode();
        if (n->CompareTag(demolish->targetTag) && r->MeshName() == "crate" &&
            (!crate || glm::distance(n->Position(), Player()->Position()) < glm::distance(crate->Position(), Player()->Position())))
            crate = n;
    }
    ASSERT_NE(crate, nullptr) << "no crate in the stage's first chunks";
    const glm::vec3 at = crate->Position();
    engine::Ref<engine::Node> prop = crate;
    auto* system = scene.FindFirst<DestructionSystem>();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->Pool.count("crate"), 1u);
    auto* body = system->Pool.at("crate")->GetComponent<engine::Demolishable>();
    for (int frame = 0; frame < 10 * kFps && prop; ++frame) {
        glm::vec3 to = at - Player()->Position();
        engine::Input::HoldAxes(glm::normalize(glm::vec2(to.x, to.z)));
        host.Step();
    }
    engine::Input::ReleaseAxes();
    ASSERT_FALSE(prop) << "the crate still stands after ten seconds of walking into it";
    ASSERT_TRUE(body->IsFractured());
    std::vector<engine::Rigidbody*> pieces = body->FragmentRoot()->GetComponentsInChildren<engine::Rigidbody>();
    ASSERT_EQ(pieces.size(), body->FragmentCount());
    ASSERT_GE(pieces.size(), 4u);
    std::vector<float> highest;
    for (engine::Rigidbody* piece : pieces) {
        EXPECT_LT(glm::distance(piece->GetNode()->Position(), at), 2.5f) << "breaks where the crate stood";
        highest.push_back(piece->GetNode()->Position().y);
    }
    for (int frame = 0; frame < 2 * kFps; ++frame) {
        host.Step();
        for (size_t k = 0; k < pieces.size(); ++k) highest[k] = std::max(highest[k], pieces[k]->GetNode()->Position().y);
    }
    float spread = 0.0f;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const glm::vec3 now = pieces[k]->GetNode()->Position();
        EXPECT_LT(now.y, highest[k] - 0.05f) << "fragment " << k << " never fell";
        EXPECT_GT(now.y, at.y - 0.5f) << "fragment " << k << " fell through the ground";
        spread = std::max(spread, glm::distance(glm::vec2(now.x, now.z), glm::vec2(at.x, at.z)));
    }
    EXPECT_GT(spread, 0.8f) << "the pieces still lie where the crate stood, as if it were whole";
}

}  // namespace
