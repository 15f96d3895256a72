/*
 * Checks which shared objects reach the fields of game systems when a scene starts and after it is
 * reloaded. BuildInjectionScene is registered as a builder, so the load in SetUp and each restart
 * produce the same nodes. Every load appends a player record, the config and a run record to the
 * static Bootstrap::itemsToInject, which outlives scenes and tests. Reader systems copy their
 * inherited fields during OnInit, so a test can see what had arrived by that moment.
 */
#include <gtest/gtest.h>

#include "FrameworkScene.h"
#include "game/framework/GameConfig.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayerData.h"
#include "game/framework/InjectionsInstaller.h"

using namespace framework_test;
using Ostrel::EGamestate;

namespace {

// Stands in for the player-record installer: a new record per scene load.
struct PlayerRecordStub : engine::Component {
    // Makes this start step run ahead of the one that adds the config and the run record, which
    // gives the list order that the reload test indexes by.
    int ExecutionOrder() const override { return 10; }
    void OnStart() override { Bootstrap::itemsToInject.push_back(std::make_shared<PlayerData>()); }
};

struct StageAsset : engine::Asset {};

// Reads its shared fields when initialised; declares extra fields of its own.
struct Reader : GameSystem, IIniting {
    std::string label;
    PlayerData* ownPlayer = nullptr;  // a field of its own of the record's type
    StageAsset* debugStage = nullptr;
    engine::Asset* anyAsset = nullptr;
    PlayerData* seenPlayer = nullptr;
    GameConfig* seenConfig = nullptr;
    GameData* seenGame = nullptr;
    void Fields(engine::FieldVisitor& v) override {
        // Reports the inherited fields first, then the three own ones, which makes them targets
        // for injection as well. The seen fields are not reported, so they keep what OnInit
        // stored.
        GameSystem::Fields(v);
        v.Field("ownPlayer", ownPlayer);
        v.Field("debugStage", debugStage);
        v.Field("anyAsset", anyAsset);
    }
    void OnInit() override {
        seenPlayer = player;
        seenConfig = config;
        seenGame = game;
    }
    PlayerData* Player() const { return player; }
};
template <int N>
struct ReaderN : Reader {};

// File-scope objects keep their address across reloads, so the same config pointer is expected for
// each load, while the player record is a new object each time.
GameConfig configAsset;
StageAsset stageAsset;
StageAsset authoredStage;
constexpr int kScene = 43;

void BuildInjectionScene(engine::Scene& scene) {
    engine::Node* fw = scene.CreateNode("Framework");
    fw->AddComponent<GameStateInstaller>();
    fw->AddComponent<PlayerRecordStub>();
    fw->AddComponent<InjectionsInstaller>();
    fw->AddComponent<Bootstrap>()->config = &configAsset;
    // The second root; the inactive-child test reaches it as Roots()[1].
    engine::Node* menu = scene.CreateNode("Menu");
    menu->AddComponent<GameStateSetuper>()->type = EGamestate::Menu;
    scene.CreateNode("first", menu)->AddComponent<ReaderN<1>>();
    engine::Node* off = scene.CreateNode("off", menu);
    off->AddComponent<ReaderN<2>>();
    off->SetActive(false);
}

struct Injection : ::testing::Test {
    testing_support::HeadlessApp host;
    engine::Scene& scene = host.Scene();
    size_t before = 0;
    void SetUp() override {
        engine::Scene::RegisterBuilder(kScene, BuildInjectionScene);
        // The list still holds entries of earlier tests, so its size before this load marks where
        // Added() starts.
        before = Bootstrap::itemsToInject.size();
        scene.Build(kScene);
        host.Step();
    }
    template <class T>
    T* Find(const char* name) {
        for (engine::Node* root : scene.Roots())
            if (engine::Node* n = root->Find(name)) return n->GetComponent<T>();
        return nullptr;
    }
    std::vector<engine::Reflected*> Added() const {
        std::vector<engine::Reflected*> out;
        for (size_t i = before; i < Bootstrap::itemsToInject.size(); ++i)
            out.push_back(Bootstrap::itemsToInject[i].get());
        return out;
    }
};

}  // namespace

TEST_F(Injection, AfterTwoReloadsEverySystemHoldsTheNewestRecordsWhileTheListKeepsAll) {
    Bootstrap::GameRestart(kScene);
    // The restart reloads at the end of a frame, so the first step builds the new scene and the
    // second runs its start steps.
    host.Step(2);
    Bootstrap::GameRestart(kScene);
    host.Step(2);

    std::vector<engine::Reflected*> added = Added();
    ASSERT_EQ(added.size(), 9u);  // [player, config, run] per load, player first: its installer starts earlier
    // Load 0 fills indices 0 to 2 and load 2 fills 6 to 8, so the newest player record is added[6]
    // and the newest run record added[8].
    for (int load = 0; load < 3; ++load) {
        EXPECT_NE(dynamic_cast<PlayerData*>(added[size_t(load * 3)]), nullptr);
        EXPECT_EQ(added[size_t(load * 3 + 1)], &configAsset);
        EXPECT_NE(dynamic_cast<GameData*>(added[size_t(load * 3 + 2)]), nullptr);
    }
    // Looked up only after the reloads, since they replace the nodes and systems of the first
    // load.
    auto* reader = Find<ReaderN<1>>("first");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->seenPlayer, added[6]);  // filled before OnInit
    EXPECT_EQ(reader->seenConfig, &configAsset);
    EXPECT_EQ(reader->seenGame, added[8]);
    EXPECT_EQ(reader->ownPlayer, added[6]);  // by type, not by name
    EXPECT_EQ(reader->anyAsset, &configAsset);
}

// The inactive child is neither filled nor initialised: both its inherited field and the copy made
// in OnInit stay null.
TEST_F(Injection, SystemOnAnInactiveChildReceivesNothing) {
    auto* off = scene.Roots()[1]->Find("off")->GetComponent<ReaderN<2>>();
    EXPECT_EQ(off->Player(), nullptr);
    EXPECT_EQ(off->seenPlayer, nullptr);
}

TEST_F(Injection, AdditionalInjectionsComeLastAndGoByTypeNotByName) {
    auto* reader = Find<ReaderN<1>>("first");
    reader->debugStage = &authoredStage;
    // Objects are applied in list order and a later match overwrites an earlier one. The config
    // fits only anyAsset; the stage then fits both debugStage and anyAsset.
    InjectionsInstaller::Inject({reader}, {&configAsset, &stageAsset});
    EXPECT_EQ(reader->debugStage, &stageAsset);  // the authored stage is overwritten
    EXPECT_EQ(reader->anyAsset, &stageAsset);    // a general field takes the last asset

    // Without objects nothing is written.
    reader->debugStage = &authoredStage;
    InjectionsInstaller::Inject({reader}, {});
    EXPECT_EQ(reader->debugStage, &authoredStage);
}
