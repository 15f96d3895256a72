/*
 * Drives the whole game scene from a saved player record through its menu, play, defeat and
 * restart. Each test shapes a record, starts or reloads the game with it, steps frames, and then
 * compares the game state, the open screens, the log and the record as written back to the store.
 * The live record and the stored one are checked separately, because a change that is never saved
 * is lost at the next reload. Log lines serve as evidence of which start path ran and how often,
 * so their exact text matters here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/storage/RecordJson.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/overlays/WorldButtonUI.h"
#include "game/screens/ScreenScene.h"
#include "game/shared/ResetSystem.h"
#include "game/world/MenuSystem.h"
#include "game/world/ProgressSystem.h"

using namespace Ostrel;

namespace {

// The game scene over the test content (worlds meadow and tundra), started
// from a player record the test writes into the store first.
struct RunLoop : screens_test::ScreenScene {
    // Captures for the whole life of the fixture, so tests that count lines after a later start
    // call Clear first.
    engine::LogCapture log;

    void SetUp() override {}  // each test starts from its own record
    bool started = false;
    // A new record (nullptr: a fresh one); the second start goes through the
    // game's own reload, which saves the old record first: the new one is
    // written after that, before the new scene loads it.
    void StartFrom(const std::function<void(PlayerData&)>& shape) {
        // The record begins with default values and the shape changes only the fields a test cares
        // about; an empty function leaves it fresh.
        PlayerData record;
        if (shape) shape(record);
        if (started) Bootstrap::GameRestart(0);
        store.SetString("saveKey", engine::ToJson(record));
        if (started) {
            // The restart is carried out while frames run, so the new scene can be relied on only
            // after these steps.
            game.host.Step(3);
        } else {
            game.Start();
        }
        started = true;
    }
    MenuSystem& Menu() const { return *Bootstrap::GetSystem<MenuSystem>(); }
    PlayerData& Player() const { return game.Player(); }
    // Lists open screens in the order the UI manager holds them, skipping entries with no screen.
    // Callers compare whole vectors, so that order is part of what they expect.
    std::vector<EGamestate> OpenScreens() const {
        std::vector<EGamestate> open;
        for (auto& [key, screen] : UIManager::StateScreens())
            if (screen && screen->IsOpen()) open.push_back(key);
        return open;
    }
    // Decodes the saved text into a new record, so it shows what a reload would read and not what
    // is merely in memory.
    PlayerData Stored() const {
        PlayerData stored;
        engine::OverwriteFromJson(store.GetString("saveKey"), stored);
        return stored;
    }
    int Count(const char* line) const {
        // Matches whole lines only; a line that merely contains the text is not counted.
        const auto lines = log.Texts();
        return int(std::count(lines.begin(), lines.end(), line));
    }
    WorldButtonUI* Button(int world) const {
        return UIManager::GetUIScreen<MenuScreenUI>()->Buttons()[size_t(world)].Get();
    }
    // Turns seconds into frames at 60 a second, rounding to the nearest: 0.9 becomes 54 frames.
    // Without the added half, a product just under 54 would be cut to 53.
    void Seconds(float s) { game.host.Step(int(s * 60.0f + 0.5f)); }
    // Tests compare stages by address, which works because a stage read back from the store is
    // expected to be the same loaded asset.
    ScriptableStage* Stage(const char* id) const { return game.Asset<ScriptableStage>(id); }
};

// A record past its first launch, with both world slots.
void Returning(PlayerData& p) {
    // Two slots with default contents: enough to count as a full set of saves, while stage and
    // progress stay empty unless a test fills them.
    p.IsFirstLaunch = false;
    p.EvolutionSaveFiles = std::make_shared<std::vector<EvolutionSaveData>>(2);
}

TEST_F(RunLoop, EveryStartPathLeavesTheMenuAsItShouldAndLeavesNoMenuOverlayOpen) {
    const std::vector<EGamestate> inPlay{EGamestate::Gameplay, EGamestate::Progress, EGamestate::HealthBars};
    const std::vector<EGamestate> inMenu{EGamestate::Menu, EGamestate::Settings, EGamestate::FrameRate};
    struct Case {
        const char* name;
        std::function<void(PlayerData&)> record;
        EGamestate state;
        int slotLines;  // "1 - Should init starting params! 2"
        int applied;    // "Applied global data from evolution data!"
    } cases[] = {
        {"a fresh record", nullptr, EGamestate::Gameplay, 1, 1},
        {"a skipped menu",
         [](PlayerData& p) {
             Returning(p);
             p.IsSkippingMenu = true;
             p.CurrentProgress = 7.0f;
             (*p.EvolutionSaveFiles)[0].Progress = 3.0f;
         },
         EGamestate::Gameplay, 0, 0},
        {"a returning player", Returning, EGamestate::Menu, 0, 0},
    };
    // From the second row on, the start is a reload, so these paths are also tested with an
    // earlier scene behind them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the start, so the counts below cover this row's start only.
        log.Clear();
        StartFrom(c.record);
        EXPECT_EQ(Bootstrap::GetCurrentGamestate(), c.state);
        EXPECT_EQ(OpenScreens(), c.state == EGamestate::Gameplay ? inPlay : inMenu);
        EXPECT_EQ(Count("1 - Should init starting params! 2"), c.slotLines);
        EXPECT_EQ(Count("Saving game initial params!"), c.slotLines);
        EXPECT_EQ(Count("Applied global data from evolution data!"), c.applied);
        const PlayerData stored = Stored();
        // Both flags are used up by the start: a skip that stayed in the store would skip the menu
        // again on the next launch.
        EXPECT_FALSE(stored.IsFirstLaunch);
        EXPECT_FALSE(stored.IsSkippingMenu);
        ASSERT_TRUE(stored.EvolutionSaveFiles);
        EXPECT_EQ(stored.EvolutionSaveFiles->size(), 2u);
        // Only the skipped-menu row passes this test. Its record holds 7 and its slot 3, so
        // finding 7 shows that the slot was not copied over the running game.
        if (c.record && c.state == EGamestate::Gameplay) {
            EXPECT_EQ(Player().CurrentProgress, 7.0f) << "not applied";
        }
    }
}

TEST_F(RunLoop, TheFreshSlotsComeFromTheDefaultsAndAWorldPastThemStartsOnItsFirstStage) {
    StartFrom(nullptr);
    const auto& slots = *Player().EvolutionSaveFiles;
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].Stage, Stage("stages/meadow_0"));
    EXPECT_EQ(slots[1].Stage, Stage("stages/tundra_0"));  // the scene's defaults name one world only
    // The slots must hold different lists, not one shared list, or a form taken in one world would
    // count as taken in the other.
    EXPECT_NE(slots[0].UsedCreatures, slots[1].UsedCreatures);
    EXPECT_EQ(game.Player().LastWorld, 0);
}

TEST_F(RunLoop, ARecordSavedBeforeAWorldWasAddedGetsThatWorldsSlot) {
    StartFrom([](PlayerData& p) {
        Returning(p);
        // Cuts the slots to one, as in a save from a game with a single world, while the last
        // world played points at the missing second one.
        p.EvolutionSaveFiles->resize(1);
        p.LastWorld = 1;
    });
    ASSERT_EQ(Player().EvolutionSaveFiles->size(), 2u);
    EXPECT_EQ((*Player().EvolutionSaveFiles)[1].Stage, Stage("stages/tundra_0"));
    // The added slot must reach the store too, not just the record in memory.
    EXPECT_EQ(Stored().EvolutionSaveFiles->size(), 2u);
    EXPECT_EQ(Menu().CurrentCamera(), Menu().menuCameras[1].Get());  // raised without a panel event
}

TEST_F(RunLoop, AnUnlockedWorldStartsOnceBehindTheFadeAndALockedOneOnlyShakes) {
    StartFrom([](PlayerData& p) {
        Returning(p);
        (*p.EvolutionSaveFiles)[0].Progress = 4.0f;  // its stage left empty: the world's first is played
    });
    // Pressing the locked button must neither mark the menu as started nor log a launch, so the
    // press below begins from an untouched menu.
    Menu().StartupLevel(Button(1));  // tundra is locked (World 0)
    EXPECT_FALSE(Menu().IsStarted());
    EXPECT_FALSE(log.Contains("is launched!"));

    Menu().StartupLevel(Button(0));
    // The second press comes while the first launch is still behind the fade, and it must be
    // ignored: one launch line, and later a single change to Gameplay.
    Menu().StartupLevel(Button(0));
    EXPECT_EQ(Count("Meadow is launched!"), 1);
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Menu);  // the menu stays under the cover
    // The switch must fall between frame 54, where the menu still stands, and frame 66, where play
    // has begun and the menu object is off.
    Seconds(0.9f);
    EXPECT_TRUE(Menu().menuObject->ActiveSelf());
    Seconds(0.2f);
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    EXPECT_FALSE(Menu().menuObject->ActiveSelf());
    // The slot's progress has been copied into the running record.
    EXPECT_EQ(Player().CurrentProgress, 4.0f);
    EXPECT_EQ(Player().CurrentStage, Stage("stages/meadow_0"));
    EXPECT_EQ(Count("State changed to Gameplay!"), 1);
    EXPECT_EQ(Stored().CurrentStage, Stage("stages/meadow_0"));
}

TEST_F(RunLoop, MenuCamerasFollowTheListAndTheirBlendNeverOutlivesTheMenu) {
    StartFrom(Returning);
    MenuSystem& menu = Menu();
    auto* brain = game.scene.FindFirst<engine::CameraBrain>();
    EXPECT_EQ(brain->defaultBlend.time, 0.0f);  // the first raise is a cut
    // Jumping to the panel raises the second camera and lowers the first through the list's panel
    // event, with no call into the menu system from here.
    UIManager::GetUIScreen<MenuScreenUI>()->scrollSnap->JumpToPanel(1);
    EXPECT_EQ(menu.menuCameras[0]->priority, MenuSystem::kLoweredPriority);
    EXPECT_EQ(menu.menuCameras[1]->priority, MenuSystem::kRaisedPriority);
    // The blend is set some time after the menu opens, so it is looked at only after half a
    // second.
    Seconds(0.5f);
    EXPECT_EQ(brain->defaultBlend.time, MenuSystem::kCameraBlendSeconds);
    EXPECT_EQ(brain->defaultBlend.style, engine::BlendStyle::EaseInOut);

    // Skipped at once: the late blend must not turn play's cuts into glides.
    StartFrom([](PlayerData& p) {
        Returning(p);
        p.IsSkippingMenu = true;
    });
    // The reload built a new scene, so the brain has to be looked up again; the earlier pointer
    // belongs to the old scene.
    brain = game.scene.FindFirst<engine::CameraBrain>();
    // The same half second that was enough for the menu's blend to arrive above, so a late one
    // would show here.
    Seconds(0.5f);
    EXPECT_EQ(brain->defaultBlend.style, engine::BlendStyle::Linear);
    EXPECT_EQ(brain->defaultBlend.time, 0.0f);
}

TEST_F(RunLoop, EachBackdropFormStandsBeforeItsMenuCameraOnItsAnchor) {
    StartFrom(Returning);
    MenuSystem& menu = Menu();
    for (int w = 0; w < 2; ++w) {
        SCOPED_TRACE(w);
        // Asserted before indexing, as a missing anchor would otherwise be read past the end of
        // the list.
        ASSERT_EQ(menu.worldAnchors.size(), 2u);
        engine::Node* anchor = menu.worldAnchors[size_t(w)].Get();
        ASSERT_TRUE(anchor && menu.menuCameras[size_t(w)]);
        ASSERT_GE(anchor->ChildCount(), 2);  // the form, then the starting chunk
        const glm::vec3 eye = menu.menuCameras[size_t(w)]->GetNode()->Position();
        const glm::vec3 at = anchor->GetChild(0)->Position();
        EXPECT_FLOAT_EQ(at.x, eye.x);
        EXPECT_FLOAT_EQ(at.y, anchor->Position().y);
        // The form stands at the camera's own x and a fixed distance from it towards negative z,
        // with its feet at the anchor's height.
        EXPECT_FLOAT_EQ(at.z, eye.z - MenuSystem::kBackdropDistance);
        EXPECT_TRUE(anchor->GetChild(1)->CompareTag("Chunk"));
        // Through the camera, the form's feet and the eye's height land inside
        // the band the world card covers on phone-shaped screens (from about
        // 0.37 of the half-height above the centre to 0.56 below it, at
        // 540x1170 and at 1080x1920), so no part of the form sticks out.
        const engine::Node& lens = *menu.menuCameras[size_t(w)]->GetNode();
        // Half the field of view, since the projection below measures from the centre of the
        // picture to its edge.
        const float halfFov = glm::radians(menu.menuCameras[size_t(w)]->fieldOfView) * 0.5f;
        // Checks two heights above the anchor: 0 for the feet, and the eye's own height.
        for (float height : {0.0f, eye.y - anchor->Position().y}) {
            const glm::vec3 toPoint = at + glm::vec3(0, height, 0) - eye;
            // The distance along the view direction. It must be positive, because a point behind
            // the camera would still give a number from the division below.
            const float depth = glm::dot(toPoint, lens.Forward());
            ASSERT_GT(depth, 0.0f);
            // Perspective projection: the offset along the camera's up axis over half the height
            // visible at that depth. With a half angle of 45 degrees, a point 1 below the axis at
            // depth 4 gives 0.25, a quarter of the way from the centre to the lower edge.
            const float down = -glm::dot(toPoint, lens.Up()) / (depth * std::tan(halfFov));  // -1 top, 1 bottom
            // The limits lie a little inside the card's band, 0.36 against 0.37 above the centre
            // and 0.5 against 0.56 below it, which leaves a small margin.
            EXPECT_GT(down, -0.36f) << "height " << height;
            EXPECT_LT(down, 0.5f) << "height " << height;
            // No sideways offset: the form is centred in the picture.
            EXPECT_NEAR(glm::dot(toPoint, lens.Right()), 0.0f, 1e-3f);
        }
    }
    engine::Node* ring = menu.menuObject->Find("Environment");
    ASSERT_TRUE(ring);
    EXPECT_GT(ring->ChildCount(), 0);  // the ring of chunks
}

TEST_F(RunLoop, ProgressIsSavedAndShownOnlyDuringPlay) {
    StartFrom(nullptr);
    auto* bar = UIManager::GetUIScreen<ProgressScreenUI>();
    struct Case {
        EGamestate state;
        float points, maximum;
        bool recorded;
        float fill;  // the share shown
    } cases[] = {{EGamestate::Gameplay, 15, 30, true, 0.5f},
                 {EGamestate::Gameplay, 0, 0, true, 0.0f},  // no maximum: nothing done, not NaN
                 {EGamestate::Defeated, 20, 30, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // A fresh start is already in Gameplay, so only the last row changes the state, and no row
        // asks for the state it is in.
        if (Bootstrap::GetCurrentGamestate() != c.state) Bootstrap::ChangeGameState(c.state);
        // A value no row raises, so an untouched record can be told from one that was set to 0.
        Player().CurrentProgress = -1.0f;
        const int writesBefore = store.Writes();
        EvolutionComponent::OnPlayerProgress.Raise(c.points, c.maximum, true);
        // Counts the writes caused by this one event: exactly one during play, none after defeat.
        EXPECT_EQ(store.Writes() - writesBefore, c.recorded ? 1 : 0);
        EXPECT_EQ(Player().CurrentProgress, c.recorded ? c.points : -1.0f);
        if (!c.recorded) continue;
        EXPECT_EQ(Player().MaximumProgress, c.maximum);
        EXPECT_EQ(Stored().CurrentProgress, c.points);
        // FillTarget turns the share into the fill the bar should show, so 15 of 30 is compared as
        // the bar draws 0.5.
        EXPECT_FLOAT_EQ(bar->MainFiller()->FillAmount(), bar->FillTarget(c.fill));
    }
}

TEST_F(RunLoop, AFullRestartClearsTheRunCountsItAndGoesBackToTheMenu) {
    struct Case {
        bool countPlaythrough;
        int playthroughs;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countPlaythrough);
        // Each row writes a fresh record, so the playthrough count starts from 0 again and the
        // counting row ends at 1, not at a running total.
        StartFrom(nullptr);
        PlayerData& p = Player();
        // The slot and the player share the list of forms taken.
        const CreatureListPtr taken = p.EvolutionProgress;
        // Both names must refer to one list before the reset, or the check that the slot's list is
        // emptied with it would prove nothing.
        ASSERT_EQ(taken, (*p.EvolutionSaveFiles)[0].UsedCreatures);
        ASSERT_FALSE(taken->empty());
        p.CurrentProgress = 9.0f;
        log.Clear();
        ResetSystem::i->ResetData(c.countPlaythrough);
        std::vector<std::string> said{"Restarting!"};
        if (c.countPlaythrough) said.push_back("Increasing playthrough count, total count is: 1");
        said.push_back("State changed to Loading!");
        // The whole log is compared, so an extra line or a changed order fails as well.
        EXPECT_EQ(log.Texts(), said);
        EXPECT_EQ(p.CurrentStage, nullptr);
        EXPECT_EQ(p.PlayerCreature, nullptr);
        EXPECT_EQ(p.CurrentProgress, 0.0f);
        EXPECT_TRUE(taken->empty());  // emptied in place, the slot's list with it
        EXPECT_EQ(p.LevelsTotal, 1);
        EXPECT_EQ(p.PlaythroughCount, c.playthroughs);
        // The reload waits behind a fade; 66 frames cover it. After that the results are read from
        // the store, which is what the new scene started from.
        Seconds(1.1f);
        EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Menu);
        EXPECT_EQ(Stored().LevelsTotal, 1);
        EXPECT_EQ(Stored().CurrentStage, nullptr);
    }
}

TEST_F(RunLoop, F1DefeatsResetsWithoutCountingAPlaythroughAndReloads) {
    StartFrom(nullptr);
    // Cleared after the start, so the lines below come from the key press alone.
    log.Clear();
    std::string error;
    auto script = engine::InputScript::Parse(R"({"events": [{"time": 0.0, "type": "keyDown", "key": "F1"}]})", "f1", error);
    ASSERT_TRUE(script) << error;
    input.Play(std::move(*script));
    // Four frames are enough for the key, the defeat, the reset and the reload, with no wait for a
    // fade as in the full restart.
    game.host.Step(4);
    const auto lines = log.Texts();
    const auto defeated = std::find(lines.begin(), lines.end(), "State changed to Defeated!");
    // The next search begins at this line, so it must exist; the captured log is printed when it
    // does not.
    ASSERT_NE(defeated, lines.end()) << ::testing::PrintToString(lines);
    // The restart line must come directly after the defeat line, with nothing logged between them.
    EXPECT_EQ(std::find(defeated, lines.end(), "Restarting!") - defeated, 1);
    EXPECT_EQ(Count("Increasing playthrough count, total count is: 1"), 0);
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Menu);  // a new scene, in the menu
    EXPECT_EQ(Stored().LevelsTotal, 1);
    EXPECT_EQ(Stored().PlaythroughCount, 0);
    EXPECT_EQ(Stored().CurrentStage, nullptr);
}

}  // namespace
