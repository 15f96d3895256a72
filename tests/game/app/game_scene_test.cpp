/*
 * Builds the game's scene in a headless app and checks how it starts, changes state, restarts and
 * reports a missing layout. The fixture makes the game content and an in-memory store current,
 * then builds the scene and runs two frames, so its tests begin with the first launch already in
 * gameplay. They drive the game through Bootstrap and judge it by the current state, the open
 * screens and the captured log. The current content and store are not owned by the scene, so they
 * are set before it is built and put back after the app is gone. The last test does without the
 * fixture and uses empty content.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/app/GameModule.h"
#include "game/app/GameScene.h"
#include "game/framework/GameConfig.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/GameStateInstaller.h"
#include "game/framework/UIManager.h"
#include "game/shared/VibrationsSystem.h"
#include "game/shared/ResetSystem.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

using testing_support::GameContent;

struct GameScene : ::testing::Test {
    engine::Assets& assets = GameContent();
    // Read before SetUp replaces it, so that TearDown can put it back.
    engine::PrefStore* previousPrefs = engine::PrefStore::Current();
    engine::MemoryPrefStore prefs;  // the player record is loaded and saved here
    // Held by pointer so that it can be created after the store and content are current and
    // destroyed before they are taken back.
    std::unique_ptr<testing_support::HeadlessApp> host;
    // Exists before SetUp creates the host, so it also holds the start-up lines. Tests interested
    // only in later lines clear it first.
    engine::LogCapture log;
    void SetUp() override {
        ASSERT_TRUE(assets.Errors().empty()) << assets.Errors().front().Text();
        engine::PrefStore::SetCurrent(&prefs);
        engine::Assets::SetCurrent(&assets);
        host = std::make_unique<testing_support::HeadlessApp>();
        host->Scene().Build(0);
        host->Step(2);  // start-up, then the menu's first frame leaves it
    }
    void TearDown() override {
        // The app goes first, while its content and store are still current. The store is a member
        // of the fixture, so it must stop being current before the fixture dies.
        host.reset();
        engine::Assets::SetCurrent(nullptr);
        engine::PrefStore::SetCurrent(previousPrefs);
    }
    std::vector<EGamestate> OpenScreens() const {
        std::vector<EGamestate> open;
        // Null entries are skipped. Screens come out in the container's order, and the tests
        // compare whole vectors, so their expected lists follow that order too.
        for (auto& [key, screen] : UIManager::StateScreens())
            if (screen && screen->IsOpen()) open.push_back(key);
        return open;
    }
};

}  // namespace

TEST_F(GameScene, TheFirstLaunchMakesTheWorldSlotsAndStartsTheFirstWorldAtOnce) {
    // Compares the whole log in order, so one extra, missing or moved line fails. The ratio is
    // width over height: 1080 / 1920 = 0.5625.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Current screen size is 1080x1920. Aspect ratio is 0.5625",
                                                     "1 - Should init starting params! 2",
                                                     "Saving game initial params!",
                                                     "Applied global data from evolution data!",
                                                     "State changed to Loading!",
                                                     "Adding creature to the list!",
                                                     "State changed to Gameplay!"}));
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    EXPECT_EQ(Bootstrap::GetLastGamestate(), EGamestate::Loading);
    EXPECT_EQ(OpenScreens(), (std::vector<EGamestate>{EGamestate::Gameplay, EGamestate::Progress,
                                                      EGamestate::HealthBars}));
    ASSERT_NE(Bootstrap::itemsToInject.size(), 0u);
    // The position matters, not just the presence: with five items the config must be at index 3.
    // An object of another type there makes the cast give null.
    EXPECT_NE(dynamic_cast<GameConfig*>(Bootstrap::itemsToInject[Bootstrap::itemsToInject.size() - 2].get()),
              nullptr);
}

TEST_F(GameScene, EveryStateKeyHasASetupAndAScreenAndTheSharedSystemsRunFromStartUp) {
    auto& machine = host->Scene().FindFirst<GameStateInstaller>()->Machine();
    for (EGamestate key : {EGamestate::Menu, EGamestate::Loading, EGamestate::Gameplay, EGamestate::Defeated,
                           EGamestate::Completed, EGamestate::MapCutscene, EGamestate::ResultsTree,
                           EGamestate::Shared, EGamestate::Settings, EGamestate::FrameRate, EGamestate::Progress,
                           EGamestate::HealthBars}) {
        EXPECT_NO_THROW(machine.GetState(key)) << key;
        // Shared is the one key in this list that needs a setup but no screen.
        if (key != EGamestate::Shared) {
            EXPECT_NO_THROW(UIManager::GetUIScreen(key)) << key;
        }
    }
    // Shared runs before every main state: the haptics gate and the death
    // reset are reachable from the first state on, with the player record.
    EXPECT_EQ(VibrationsSystem::i.Get(), Bootstrap::GetSystem<VibrationsSystem>());
    EXPECT_EQ(ResetSystem::i.Get(), Bootstrap::GetSystem<ResetSystem>());
    for (GameState* s : machine.GetState(EGamestate::Gameplay)->StatesIncludingSubstates())
        EXPECT_TRUE(s->IsInited()) << s->Type();
}

TEST_F(GameScene, EveryTransitionTheGameRequestsIsAllowed) {
    log.Clear();
    // Each step starts from the state the previous one reached, the first from the Gameplay left
    // by SetUp. The order therefore decides which transitions are tested: Gameplay to Defeated,
    // Defeated to Loading and so on, ending with Gameplay straight to Loading.
    for (EGamestate next : {EGamestate::Defeated, EGamestate::Loading, EGamestate::Gameplay, EGamestate::Completed,
                            EGamestate::MapCutscene, EGamestate::Loading, EGamestate::Gameplay, EGamestate::Loading}) {
        Bootstrap::ChangeGameState(next);
        EXPECT_EQ(Bootstrap::GetCurrentGamestate(), next);
    }
    // A warning fails here as well as an error. Start-up lines were cleared above, so only the
    // transitions are judged.
    for (auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

TEST_F(GameScene, RestartBuildsTheSceneAgainAndShowsTheMenu) {
    engine::Scene& scene = host->Scene();
    // SetUp has already built the scene, so the restart is checked as one more load than this and
    // not against a fixed number.
    int loads = scene.LoadCount();
    log.Clear();
    Bootstrap::GameRestart(0);
    host->Step();
    EXPECT_EQ(scene.LoadCount(), loads + 1);
    host->Step(2);  // the new scene's start, then its menu frame
    // Past the first launch, a restart that does not skip the menu stays there.
    EXPECT_FALSE(log.Contains("State changed to"));
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Menu);
    EXPECT_EQ(OpenScreens(), (std::vector<EGamestate>{EGamestate::Menu, EGamestate::Settings, EGamestate::FrameRate}));
    // A second one would mean that the old scene's objects survived the reload.
    EXPECT_EQ(scene.FindAll<Bootstrap>().size(), 1u);
    EXPECT_TRUE(prefs.HasKey("saveKey"));  // the player record was saved before the reload
}

TEST(GameSceneLayout, MissingLayoutIsReportedByItsIdAndBuildsNothing) {
    RegisterGame();
    engine::Assets empty("");
    engine::Assets::SetCurrent(&empty);
    testing_support::HeadlessApp host;
    // Begins after the host is created, so the single line expected below can only come from
    // building the scene or from the step.
    engine::LogCapture log;
    host.Scene().Build(0);
    host.Step();
    EXPECT_TRUE(host.Scene().Roots().empty());
    // Fatal because the checks below index the first line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("scenes/game"), std::string::npos) << log.Lines()[0].text;
    // The same check stops the game's start before any frame runs.
    EXPECT_FALSE(CheckGameScene(empty));
    // The same check accepts the real content, so the refusal above is due to what the empty set
    // lacks.
    EXPECT_TRUE(CheckGameScene(GameContent()));
    engine::Assets::SetCurrent(nullptr);
}
