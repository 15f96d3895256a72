/*
 * Drives deaths and world-slot copies through the reset system in a running player scene, and
 * reads the outcome from the live player record, the log, the memory store and the recorded
 * haptics. Begin starts the scene, hooks the state-change counter and fills two slots, and
 * everything else relies on it having run. The Reset fixture calls it before each of its tests;
 * the table of deaths builds a new ResetScene per case instead, so counts and saves from one case
 * cannot reach the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "game/data/ScriptableStage.h"
#include "support/PlayerScene.h"

using namespace Ostrel;

namespace {

// The player scene with two world slots, the second one played before.
struct ResetScene : testing_support::PlayerScene {
    engine::RecordingHaptics haptics;
    // Counts events, whatever state they ask for. The current state alone could not tell one
    // request for Defeated from two.
    int stateRequests = 0;
    // Declared after the counter, so it is destroyed before the counter that its handler writes
    // to.
    engine::Subscription requests;

    ScriptableCreature* mouse = nullptr;
    ScriptableCreature* fox = nullptr;
    ScriptableStage* meadow1 = nullptr;

    void Begin() {
        Start();
        // Subscribed after Start, so the state changes of the start itself are not counted.
        requests = Bootstrap::OnStateChangedEvent.Subscribe([this](EGamestate) { ++stateRequests; });
        mouse = Asset<ScriptableCreature>("creatures/mouse");
        fox = Asset<ScriptableCreature>("creatures/fox");
        meadow1 = Asset<ScriptableStage>("stages/meadow_1");
        PlayerData& p = Player();
        // Replaces the whole list. Slot 0 stays at its defaults for the saving test and slot 1
        // gets the played world, so 0 and 1 are the valid world numbers in these tests.
        p.EvolutionSaveFiles = std::make_shared<std::vector<EvolutionSaveData>>(2);
        EvolutionSaveData& tundra = (*p.EvolutionSaveFiles)[1];
        tundra.Progress = 12.5f;
        tundra.Stage = meadow1;
        tundra.Creature = fox;
        tundra.UsedCreatures->push_back(mouse);
    }
    ResetSystem& System() { return *ResetSystem::i; }
    // (VirtualCamera::Enabled is the list of enabled cameras.)
    bool CameraOn(const char* name) { return static_cast<engine::Component*>(Camera(name))->Enabled(); }
};

struct Reset : ::testing::Test, ResetScene {
    void SetUp() override { Begin(); }
};

// (Its publication is checked with the other systems' in the game scene tests.)
TEST_F(Reset, CollectsTheCamerasThatCount) {
    // System() dereferences this pointer, so the test has to stop here if it is not set.
    ASSERT_TRUE(ResetSystem::i);
    ASSERT_EQ(System().Cameras().size(), 1u);  // "Map" was off
    EXPECT_EQ(System().Cameras()[0].Get(), Camera("Follow"));
}

TEST_F(Reset, ApplyFromEvolutionSharesTheSlotsListWithThePlayer) {
    engine::LogCapture log;
    System().ApplyFromEvolution(1);
    PlayerData& p = Player();
    EvolutionSaveData& slot = System().GetFromEvolution(1);
    EXPECT_EQ(p.CurrentProgress, 12.5f);
    EXPECT_EQ(p.CurrentStage, meadow1);
    EXPECT_EQ(p.PlayerCreature, fox);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Applied global data from evolution data!"});

    // One push through the player and one clear through the slot check both directions. The slot
    // must show the mouse from Begin followed by this fox, which two equal but separate lists
    // would not do.
    p.EvolutionProgress->push_back(fox);  // as player loading does
    EXPECT_EQ(*slot.UsedCreatures, (CreatureList{mouse, fox}));
    slot.UsedCreatures->clear();
    EXPECT_TRUE(p.EvolutionProgress->empty());
    EXPECT_EQ(&System().GetFromEvolution(1), &(*p.EvolutionSaveFiles)[1]);  // the slot itself, not a copy
}

TEST_F(Reset, SaveToEvolutionWritesTheLiveMembersIntoTheSlotAndSharesTheList) {
    PlayerData& p = Player();
    p.CurrentProgress = 3.0f;
    p.CurrentStage = meadow1;
    p.PlayerCreature = mouse;
    p.EvolutionProgress->push_back(mouse);
    engine::LogCapture log;
    // Taken just before the call, so writes made during the start do not count.
    int writes = memoryStore.Writes();
    System().SaveToEvolution(0);
    EvolutionSaveData& slot = System().GetFromEvolution(0);
    EXPECT_EQ(slot.Progress, 3.0f);
    EXPECT_EQ(slot.Stage, meadow1);
    EXPECT_EQ(slot.Creature, mouse);
    // Compares the pointers and not the contents: both sides must hold the very same list.
    EXPECT_EQ(slot.UsedCreatures, p.EvolutionProgress);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Saved everything to evolution data!"});
    EXPECT_EQ(memoryStore.Writes(), writes);  // neither copy saves by itself
}

TEST_F(Reset, AMissingSlotIsRefusedWithItsWorldNumber) {
    // Two slots exist, so 2 is the first number past the end and -1 lies below the first.
    EXPECT_THROW(System().GetFromEvolution(2), std::out_of_range);
    EXPECT_THROW(System().ApplyFromEvolution(-1), std::out_of_range);
    // No list at all, as opposed to a list too short. It must end in the same exception type, with
    // the world number in its text.
    Player().EvolutionSaveFiles.reset();
    try {
        System().SaveToEvolution(0);
        FAIL() << "no slots: expected a refusal";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("world 0"), std::string::npos) << e.what();
    }
}

// Every death zeroes the stage's progress, switches the cameras off, saves and
// buzzes (when haptics are on); only the first one of a run enters Defeated.
// A retry replays the same stage and form.
TEST(ResetDeath, ZeroesSwitchesCamerasOffSavesBuzzesAndEntersDefeatedOnce) {
    struct Case {
        const char* name;
        bool alreadyDefeated;
        bool haptics;
        int deaths;
        int stateRequests;
        std::vector<int> buzzes;
    };
    const Case cases[] = {
        {"two deaths in one frame (a second contact path)", false, true, 2, 1, {3, 3}},
        {"a death while defeated", true, true, 1, 0, {3}},
        {"a death with haptics off", false, false, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScene run;
        run.Begin();
        if (c.alreadyDefeated) {
            Bootstrap::ChangeGameState(EGamestate::Defeated);
            run.host.Step();
            // The request made just above belongs to the setup and not to a death. The camera goes
            // back on so that the later check can only pass if the death switched it off.
            run.stateRequests = 0;
            run.Camera("Follow")->SetEnabled(true);
        }
        PlayerData& p = run.Player();
        p.IsHapticsEnabled = c.haptics;
        // Both start above zero, so a reset that did nothing would fail the checks below.
        p.CurrentProgress = 40.0f;
        p.MaximumProgress = 120.0f;
        p.CurrentStage = run.meadow1;
        p.PlayerCreature = run.fox;
        const int writes = run.memoryStore.Writes();

        // No frame runs between the deaths. For the first case that means two buzzes and two
        // writes, but a single state request.
        for (int i = 0; i < c.deaths; ++i) run.System().ResetDeath();

        EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Defeated);
        EXPECT_EQ(run.stateRequests, c.stateRequests);
        // The state before the defeat must still be remembered, after a second death too.
        EXPECT_EQ(Bootstrap::GetLastGamestate(), EGamestate::Gameplay);
        EXPECT_EQ(p.CurrentProgress, 0.0f);
        EXPECT_EQ(p.MaximumProgress, 0.0f);
        EXPECT_EQ(p.CurrentStage, run.meadow1);
        EXPECT_EQ(p.PlayerCreature, run.fox);
        EXPECT_FALSE(run.CameraOn("Follow"));
        EXPECT_EQ(run.memoryStore.Writes(), writes + c.deaths);
        EXPECT_EQ(run.haptics.played, c.buzzes);
        // The save holds the zeroed progress.
        EXPECT_NE(run.Store().GetString("saveKey").find(R"("CurrentProgress":0.0)"), std::string::npos);
    }
}

}  // namespace
