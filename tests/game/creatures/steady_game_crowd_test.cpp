// The game scene on the first stage, as a run wires it, with a crowd of the
// world's six creature forms around the player: seeing, chasing, biting,
// eating and dying. A frame that neither builds (no component attached in it
// or in the frame before, whose start steps it runs) nor frees an object must
// take no heap block; making a creature, a loot drop or an overlay may, and so
// may freeing a subtree larger than any freed before. The render collection
// is left out here: its own steady test covers it.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/app/CreatureDemo.h"
#include "game/creatures/BrainComponent.h"
#include "game/world/PlayerLoadingSystem.h"
#include "support/AllocationCounter.h"
#include "support/ContentErrors.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"
#include "support/HeadlessGameModules.h"

namespace {

class SteadyGameCrowd : public ::testing::Test {
protected:
    engine::Assets& assets = testing_support::GameContent();
    engine::PrefStore* previousStore = engine::PrefStore::Current();
    engine::MemoryPrefStore prefs;
    testing_support::HeadlessApp host;
    testing_support::HeadlessGameModules modules{host.app, &assets};
    engine::Scene& scene = host.Scene();

    SteadyGameCrowd() {
        engine::PrefStore::SetCurrent(&prefs);
        engine::Assets::SetCurrent(&assets);
    }
    ~SteadyGameCrowd() override {
        engine::Assets::SetCurrent(nullptr);
        engine::PrefStore::SetCurrent(previousStore);
    }
    engine::Node* Player() const {
        auto* loader = scene.FindFirst<Ostrel::PlayerLoadingSystem>();
        return loader ? loader->GetPlayer() : nullptr;
    }
    // `count` creatures of the six forms in turn, one per 25 square metres around the player.
    void AddCrowd(int count) {
        const float half = 2.5f * std::sqrt(float(count));
        const glm::vec3 centre = Player()->Position();
        engine::Random::Seed(5);
        for (int i = 0; i < count; ++i) {
            const std::string id(Ostrel::CreatureDemo::kForms[size_t(i) % Ostrel::CreatureDemo::kForms.size()]);
            const auto* form = assets.Find<engine::Template>(id);
            ASSERT_NE(form, nullptr) << id;
            glm::vec3 at = centre + glm::vec3(engine::Random::Range(-half, half), 0.0f, engine::Random::Range(-half, half));
            form->Instantiate(scene, nullptr, at,
                              glm::angleAxis(engine::Random::Range(0.0f, 6.2832f), glm::vec3(0, 1, 0)));
        }
    }
};

TEST_F(SteadyGameCrowd, FramesThatBuildNothingTakeNoHeapBlock) {
    ASSERT_TRUE(assets.Errors().empty()) << testing_support::ErrorsOf(assets);
    prefs.SetString("saveKey", R"({"IsFirstLaunch": false, "IsSkippingMenu": true, "CurrentStage": "stages/meadow_0"})");
    scene.Build(0);
    host.Step(2);
    ASSERT_NE(Player(), nullptr);
    AddCrowd(300);
    host.Step(240);  // start steps run, pools and buffers grow to what the crowd needs
    const size_t crowdAtStart = Ostrel::BrainComponent::List.Count();

    int quietFrames = 0;
    int busyFrames = 0;
    int freeingFrames = 0;
    uint64_t attachedBefore = engine::Node::AttachCount();
    size_t liveBefore = engine::ObjectTable::LiveCount();
    bool builtLastFrame = true;  // the settling frames built
    for (int frame = 0; frame < 300; ++frame) {
        const long before = AllAllocationCount();
        host.Step();
        const long used = AllAllocationCount() - before;
        const size_t liveNow = engine::ObjectTable::LiveCount();
        const bool destroyed = liveNow < liveBefore;
        liveBefore = liveNow;
        const bool built = engine::Node::AttachCount() != attachedBefore;
        attachedBefore = engine::Node::AttachCount();
        if (built || builtLastFrame) {
            ++busyFrames;
        } else {
            // A creature eaten and freed reuses the room its kind had: the
            // hunters it had, its render group, its marker slot.
            (destroyed ? freeingFrames : quietFrames) += 1;
            EXPECT_EQ(used, 0) << "frame " << frame << " built nothing" << (destroyed ? " (it freed some)" : "")
                               << " yet took " << used << " heap blocks";
        }
        builtLastFrame = built;
    }
    // The crowd lived: most frames built and freed nothing, and creatures were eaten.
    EXPECT_GT(quietFrames, 150) << busyFrames << " frames built something, " << freeingFrames << " freed some";
    EXPECT_LT(Ostrel::BrainComponent::List.Count(), crowdAtStart);
}

}  // namespace
