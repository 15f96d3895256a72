/*
 * Runs the world, stage and player loaders, mostly in that order, against templates built in
 * memory. The loaders share two injected records: they read the player's record, write the chosen
 * world, stage and form back into it, and leave chunk lists, spawn tables and the player node in
 * the game data for others to use. The tests check those records and the resulting scene, and in
 * places call a single loader alone after preparing by hand what an earlier one would have left.
 * The last cases cover spawn points and the fog and ambient colour a stage lays over the scene's
 * light.
 */
#include <gtest/gtest.h>

#include <set>

#include "WorldFixture.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/render/SceneLight.h"
#include "game/interactions/AttackTrigger.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/InputComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/framework/PlayerData.h"
#include "game/data/ScriptableCreature.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/world/CallerComponents.h"
#include "game/world/PlayerLoadingSystem.h"
#include "game/world/StageLoadingSystem.h"
#include "game/world/WorldLoadingSystem.h"

using namespace world_test;
using namespace Ostrel;

namespace {

// The three loaders over the fixture's templates, a world of one stage whose
// omnivore is "creatures/player", and three virtual cameras: two tagged
// "Following", one for the menu.
struct Loading : WorldScene {
    PlayerData player;
    ScriptableTheme world;
    ScriptableStage stage;
    ScriptableCreature mouse, fox;
    WorldLoadingSystem* worldLoader = nullptr;
    StageLoadingSystem* stageLoader = nullptr;
    PlayerLoadingSystem* playerLoader = nullptr;
    engine::VirtualCamera* follow[2] = {};
    engine::VirtualCamera* menuCamera = nullptr;

    void SetUp() override {
        // Both forms use the same template and differ in speed, so a test can tell from
        // playerSpeed which one was picked: 4.5 for the mouse, 6 for the fox.
        mouse.Object = T("creatures/player");
        mouse.Speed = 4.5f;
        mouse.Health = 20;
        fox.Object = T("creatures/player");
        fox.Speed = 6.0f;
        stage.Stage = 2;
        stage.PointsToScore = 120;
        stage.Omnivore = &mouse;
        stage.StartingChunk = T("chunks/plain");
        stage.ChunksList = {T("chunks/plain"), T("chunks/bare")};
        stage.PointsData = {{EPointType::Food, {T("spawn/berry")}}, {EPointType::Npcs, {T("spawn/critter")}}};
        world.Stages = {&stage};

        // Each loader sits on its own node under one parent, and the defaults are assigned before
        // any OnInit runs, because Load calls OnInit by hand.
        engine::Node* systems = scene.CreateNode("Loading");
        worldLoader = scene.CreateNode("World", systems)->AddComponent<WorldLoadingSystem>();
        worldLoader->defaultWorld = &world;
        worldLoader->callersTemplate = T("callers");
        stageLoader = scene.CreateNode("Stage", systems)->AddComponent<StageLoadingSystem>();
        playerLoader = scene.CreateNode("Player", systems)->AddComponent<PlayerLoadingSystem>();
        // Each loader gets the same two objects, so what one writes the next one reads; separate
        // records would break the chain from world to stage to player.
        engine::Reflected* shared[] = {&player, &game};
        for (engine::Component* c : std::vector<engine::Component*>{worldLoader, stageLoader, playerLoader})
            engine::ComponentRegistry::Inject(*c, shared);
        // Two tagged cameras rather than one, so that a loader which stops at the first match is
        // caught. The menu camera carries no tag and must stay without a target.
        for (int i = 0; i < 2; ++i) {
            engine::Node* n = scene.CreateNode("Following Camera");
            n->SetTag("Following");
            follow[i] = n->AddComponent<engine::VirtualCamera>();
        }
        menuCamera = scene.CreateNode("Menu Camera")->AddComponent<engine::VirtualCamera>();
    }
    // The order matters: the player loader takes its form from the current stage when the record
    // has none, so the stage has to be settled before it runs.
    void Load() {
        worldLoader->OnInit();
        stageLoader->OnInit();
        playerLoader->OnInit();
    }
    // Only "player" selects the player count; any other word counts the callers objects.
    int Count(const char* what) const {
        if (std::string(what) == "player") return int(scene.FindAll<PlayerComponent>().size());
        return int(scene.FindAll<CallersComponent>().size());
    }
};

TEST_F(Loading, ThePlayerStartsAtTheOriginOnTheStartingChunkWiredAsThePlayer) {
    // Progress already in the record has to reach the evolution component: 30 points out of the
    // stage's 120.
    player.CurrentProgress = 30.0f;
    engine::LogCapture log;
    Load();

    EXPECT_EQ(player.CurrentWorld, &world);
    EXPECT_EQ(player.CurrentStage, &stage);  // the world's first stage, for a record without one
    EXPECT_EQ(game.StageNumber, 2);
    EXPECT_EQ(game.ChunkList, stage.ChunksList);
    // The size is asserted before the first chunk is read, since indexing an empty list would
    // crash the test instead of failing it.
    ASSERT_EQ(LiveChunks().size(), 1u);
    EXPECT_EQ(LiveChunks()[0]->Position(), glm::vec3(0.0f));

    // The loader's own answer and the reference in the shared game data must name the same node,
    // as other systems find the player through the latter.
    engine::Node* root = playerLoader->GetPlayer();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, game.PlayerTransform.Get());
    EXPECT_EQ(root->Position(), glm::vec3(0.0f));
    EXPECT_EQ(player.PlayerCreature, &mouse);
    EXPECT_EQ(playerLoader->currentCreature, &mouse);
    EXPECT_EQ(game.playerSpeed, 4.5f);
    EXPECT_EQ(game.playerHealth, 20);
    EXPECT_NE(root->GetComponent<InputComponent>(), nullptr);
    EXPECT_NE(root->GetComponent<PlayerComponent>(), nullptr);
    BrainComponent* brain = root->GetComponent<BrainComponent>();
    ASSERT_NE(brain, nullptr);
    // The brain component stays on the node but disabled, so it does not steer the body while its
    // strength can still be read below.
    EXPECT_FALSE(brain->Enabled());
    EXPECT_TRUE(root->Find("Food")->ActiveSelf());  // switching the brain off keeps the body
    EXPECT_TRUE(root->Find("Food")->GetComponent<HealthComponent>()->IsPlayerOwner());

    std::vector<EvolutionComponent*> evolutions;
    root->GetComponents(evolutions);
    // Exactly one: with a second component, points could be added to one and read from the other.
    ASSERT_EQ(evolutions.size(), 1u);
    EXPECT_EQ(evolutions[0]->GetMaxPoints(), 120.0f);
    EXPECT_EQ(evolutions[0]->GetPoints(), 30.0f);
    // Growth stage 0 gives strength 2, stage 1 gives 4 and stage 2 gives 6.
    EXPECT_EQ(brain->GetStrength(), 2 + 2 * evolutions[0]->GetStage());  // strength follows the growth stage set up
    // The attack trigger deep in the body must point at this same evolution component, not at
    // another or at none.
    EXPECT_EQ(root->Find("Food/Attack")->GetComponent<AttackTrigger>()->evolutionComponent.Get(), evolutions[0]);

    // The callers hang on the player, where its death handling looks for them.
    engine::Node* objectCaller = root->Find("Callers/Object Caller");
    ASSERT_NE(objectCaller, nullptr);
    EXPECT_NE(objectCaller->GetComponent<ObjectCallerComponent>(), nullptr);
    EXPECT_EQ(Count("callers"), 1);

    EXPECT_EQ(follow[0]->follow.Get(), root);
    EXPECT_EQ(follow[1]->follow.Get(), root);
    EXPECT_FALSE(menuCamera->follow);

    int added = 0;
    for (const std::string& line : log.Texts()) added += line == "Adding creature to the list!";
    // Logged once, since the record began without the mouse in its list.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(*player.EvolutionProgress, (CreatureList{&mouse}));
    EXPECT_EQ(playerLoader->debugProgress, player.EvolutionProgress);  // the list itself
}

// Each row sets a recorded form and a default form. The default wins over the record, the record
// wins over the stage, and with neither set the stage's omnivore is used.
TEST_F(Loading, TheFormComesFromTheRecordUnlessADefaultIsSetAndTheStageOmnivoreOtherwise) {
    ScriptableCreature override;
    override.Object = T("creatures/player");
    struct Case {
        ScriptableCreature* recorded;
        ScriptableCreature* defaultCreature;
        ScriptableCreature* expected;
    };
    const Case cases[] = {{nullptr, nullptr, &mouse}, {&fox, nullptr, &fox}, {&fox, &override, &override},
                          {nullptr, &override, &override}};
    for (const Case& c : cases) {
        // The loader writes its choice back into the record, so the recorded form is set again for
        // each row; otherwise the previous row's result would be read as the record.
        player.PlayerCreature = c.recorded;
        player.CurrentStage = &stage;
        playerLoader->defaultCreature = c.defaultCreature;
        // A repeated load keeps a player that is already there, so the reference is cleared to
        // have each row set one up anew.
        game.PlayerTransform = nullptr;
        playerLoader->OnInit();
        EXPECT_EQ(player.PlayerCreature, c.expected);
        // The override form never has its speed set, so its rows compare against the field's
        // default value.
        EXPECT_EQ(game.playerSpeed, c.expected->Speed);
    }
}

TEST_F(Loading, TheEvolutionMaximumIsTheCapWhenOneOrMoreElseTheStagesPoints) {
    // The values lie around the boundary: 0 and -3 count as no cap and give the stage's 120, while
    // 1 is the smallest cap that takes effect.
    const std::pair<int, float> cases[] = {{0, 120.0f}, {-3, 120.0f}, {1, 1.0f}, {5, 5.0f}};
    player.CurrentStage = &stage;
    for (auto [cap, expected] : cases) {
        playerLoader->evolutionPointsCap = cap;
        game.PlayerTransform = nullptr;
        playerLoader->OnInit();
        // The cap is printed on failure to show which row broke.
        EXPECT_EQ(game.PlayerTransform->GetComponent<EvolutionComponent>()->GetMaxPoints(), expected) << cap;
    }
}

TEST_F(Loading, AFormAlreadyPlayedIsNotAddedAgainAndTheListStaysShared) {
    // The list already holds the mouse, the form this stage would pick, so adding it again would
    // make a visible duplicate.
    auto shared = std::make_shared<CreatureList>(CreatureList{&mouse});
    player.EvolutionProgress = shared;  // as after applying a world's record
    engine::LogCapture log;
    Load();
    EXPECT_EQ(*shared, (CreatureList{&mouse}));
    // This compares the pointers, not the contents: a loader that swapped in an equal copy would
    // cut the link to the other holder of the list.
    EXPECT_EQ(player.EvolutionProgress, shared);
    for (const std::string& line : log.Texts()) EXPECT_NE(line, "Adding creature to the list!");
}

// The second load has to find what the first one made: the player node stays the same one, and
// neither the player nor the callers object is doubled.
TEST_F(Loading, LoadingTwiceInOneSceneMakesOnePlayerAndOneCallersObject) {
    Load();
    engine::Node* first = game.PlayerTransform.Get();
    Load();
    // A frame runs before counting, so the counts describe a scene that has been through an
    // update.
    host.Step();
    EXPECT_EQ(Count("player"), 1);
    EXPECT_EQ(Count("callers"), 1);
    EXPECT_EQ(game.PlayerTransform.Get(), first);
}

TEST_F(Loading, SpawnTablesKeepOneListPerKindAndAnEmptyStageSpawnsNothing) {
    // The same kind is listed twice with different templates. The first entry is kept whole and
    // the second is dropped with a log line, not merged.
    stage.PointsData = {{EPointType::Food, {T("spawn/berry")}}, {EPointType::Food, {T("spawn/critter")}}};
    engine::LogCapture log;
    Load();
    ASSERT_EQ(game.PointsData.size(), 1u);
    EXPECT_EQ(game.PointsData[EPointType::Food], (std::vector<engine::Template*>{T("spawn/berry")}));
    bool told = false;
    // Only part of the line is matched, so the rest of the wording may change without breaking the
    // test.
    for (const std::string& line : log.Texts()) told |= line.find("Food twice") != std::string::npos;
    EXPECT_TRUE(told);

    // New, empty game data replaces the first, so the table filled by the load above cannot be
    // mistaken for the result of this call.
    GameData fresh;
    engine::Reflected* shared[] = {&player, &fresh};
    engine::ComponentRegistry::Inject(*stageLoader, shared);
    stage.PointsData.clear();
    stageLoader->LoadPointsData();
    EXPECT_TRUE(fresh.PointsData.empty());
}

// Two stages whose lists share nothing: with the debugging stage set, every
// point turns into one of that stage's templates of the point's own kind,
// never one of the recorded stage's.
TEST_F(Loading, SpawnPointsFillOnlyFromTheLoadedStagesListOfTheirKind) {
    ScriptableStage debugging;
    debugging.StartingChunk = T("chunks/plain");
    // Neither template appears in the recorded stage's lists, so the name of a spawned node alone
    // tells which stage it came from. The kinds are also listed in the opposite order, which
    // catches a lookup by position instead of by kind.
    debugging.PointsData = {{EPointType::Npcs, {T("chunks/offlayer")}}, {EPointType::Food, {T("chunks/bare")}}};
    player.CurrentStage = &stage;
    stageLoader->debuggingStage = &debugging;
    Load();
    EXPECT_EQ(player.CurrentStage, &debugging);
    // Six chunks at x = 40, 60 and so on up to 140 repeat the check for both kinds, giving a pick
    // from the wrong list more chances to show.
    for (int i = 0; i < 6; ++i) {
        engine::Node* chunk = PlaceChunk("chunks/plain", {40.0f + 20.0f * float(i), 0, 0});
        for (const char* pointName : {"FoodPoint", "CreaturePoint"}) {
            pointSystem->LoadPoint(chunk->Find(pointName));
            // A spawn is added as the chunk's last child, so the last child right after LoadPoint
            // is the node just made.
            engine::Node* made = chunk->GetChild(chunk->ChildCount() - 1);
            EXPECT_EQ(made->Name(), std::string(pointName) == "FoodPoint" ? "bare" : "offlayer");
        }
    }
}

}  // namespace

TEST_F(Loading, AStageLooksAsItsLookSaysOverTheScenesLightAndTheNextStageStartsFromTheScene) {
    engine::SceneLight* light = scene.CreateNode("Light")->AddComponent<engine::SceneLight>();
    light->ambientColor = {0.2f, 0.3f, 0.4f, 1.0f};
    light->fogColor = {0.9f, 0.9f, 0.8f, 1.0f};
    light->fogEnd = 60.0f;
    // The look sets only the fog colour and its start; the fog end and the ambient colour are left
    // out, so they must come from the light.
    stage.Look.Fog = {1.0f, 0.5f, 0.0f, 1.0f};
    stage.Look.FogStart = 12.0f;
    Load();
    // The settings are copied here because the object behind Current is shared and changes with
    // the next stage.
    engine::RenderSettings s = engine::RenderSettings::Current();
    EXPECT_EQ(s.fogColor, glm::vec3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(s.fogStart, 12.0f);
    EXPECT_EQ(s.fogEnd, 60.0f) << "left out: the scene's";
    EXPECT_EQ(s.ambientColor, glm::vec3(0.2f, 0.3f, 0.4f));

    // The next stage says nothing of the fog: the scene's fog is back.
    stage.Look = StageLook{};
    // Only the stage loader runs again, as the look is the only thing that changed.
    stageLoader->OnInit();
    s = engine::RenderSettings::Current();
    // The shared settings are reset once the copy is taken and before the checks, so this stage's
    // fog does not leak into later tests even when a check fails.
    engine::RenderSettings::Current().Reset();
    EXPECT_EQ(s.fogColor, glm::vec3(0.9f, 0.9f, 0.8f));
    // Neither the look nor the light sets a fog start now, so it must be the default again, not
    // the 12 left by the previous stage.
    EXPECT_EQ(s.fogStart, engine::RenderSettings{}.fogStart);
}
