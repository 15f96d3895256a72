#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"
#include "game/app/GameModule.h"
#include "game/creatures/BrainComponent.h"
#include "game/data/ScriptableCreature.h"
#include "game/data/ScriptableEvolutionChart.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/evolution_map/CreateEvolutionMapSystem.h"
#include "game/evolution_map/EvolutionIcon.h"
#include "game/evolution_map/EvolutionMap.h"
#include "game/evolution_map/EvolutionStage.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/GameData.h"
#include "game/framework/GameState.h"
#include "game/framework/PlayerData.h"
#include "game/shared/WorldList.h"
#include "support/ContentErrors.h"
#include "support/HeadlessApp.h"

namespace map_test {

// The map builder with its records handed in, as injection would.
class TestMapSystem : public Ostrel::CreateEvolutionMapSystem {
public:
    void Inject(Ostrel::PlayerData* p, Ostrel::GameData* g) {
        player = p;
        game = g;
    }
    void OnStart() override {}  // no screen manager here
};

// The worlds of a fixture, as the menu would list them.
struct TestWorlds : engine::Component, Ostrel::WorldList {
    std::vector<Ostrel::ScriptableTheme*> worlds;
    Ostrel::EvolutionSaveData start;
    const std::vector<Ostrel::ScriptableTheme*>& GetWorlds() const override { return worlds; }
    Ostrel::EvolutionSaveData StartingRecord(int) const override {
        Ostrel::EvolutionSaveData record = start;
        record.UsedCreatures = std::make_shared<Ostrel::CreatureList>();
        return record;
    }
};

// One stage of a fixture world: the creature ids of its three slots ("" = none).
struct StageForms {
    StageForms(std::string o = "", std::string h = "", std::string c = "")
        : omnivore(std::move(o)), herbivore(std::move(h)), carnivore(std::move(c)) {}
    std::string omnivore, herbivore, carnivore;
};

// A headless scene with the game's own map, column and line templates and a
// world of the test's own: creatures c/mouse, c/bird (omnivores), c/rabbit,
// c/deer (herbivores), c/fox (carnivore); stages s/0.. of world w/one in the
// order given, the last one final; w/two is a second world. The player's
// creature is a bare root with a brain of the given diet.
struct MapScene : ::testing::Test {
    testing_support::HeadlessApp host;
    engine::Scene& scene = host.Scene();
    engine::TweenManager tweens{host.app};
    std::unique_ptr<engine::Assets> assets;
    Ostrel::PlayerData player;
    Ostrel::GameData game;
    TestMapSystem* map = nullptr;
    engine::Node* playerNode = nullptr;
    std::vector<std::string> requested;  // state changes asked for
    engine::Subscription stateListener;

    static std::string ReadContent(const std::string& id) {
        std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/content/" + id + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Builds the world and the map system; `chart` is the JSON array of the chart's rows.
    void Build(const std::vector<StageForms>& stages, Ostrel::EEvolutionType diet, const std::string& chart) {
        Ostrel::RegisterGame();
        assets = std::make_unique<engine::Assets>("unused");
        for (const char* id : {"templates/map/evolution_map", "templates/map/column_a", "templates/map/column_b",
                               "templates/map/line", "images/map/disc", "images/map/lock"})
            assets->AddText(id, ReadContent(id), id);
        for (const char* c : {"mouse", "bird", "rabbit", "deer", "fox"})
            assets->AddText(std::string("c/") + c, R"({"type": "ScriptableCreature"})");
        std::string list;
        for (size_t k = 0; k < stages.size(); ++k) {
            auto ref = [](const std::string& id) { return id.empty() ? std::string("null") : "\"c/" + id + "\""; };
            bool last = k + 1 == stages.size();
            std::string next = last ? "null" : "\"s/" + std::to_string(k + 1) + "\"";
            assets->AddText("s/" + std::to_string(k),
                            R"({"type": "ScriptableStage", "Stage": )" + std::to_string(k) + R"(, "IsFinal": )" +
                                (last ? "true" : "false") + R"(, "NextStage": )" + next + R"(, "Omnivore": )" +
                                ref(stages[k].omnivore) + R"(, "Herbivore": )" + ref(stages[k].herbivore) +
                                R"(, "Carnivore": )" + ref(stages[k].carnivore) + "}");
            list += (k ? ", " : "") + std::string("\"s/") + std::to_string(k) + "\"";
        }
        assets->AddText("w/one", R"({"type": "ScriptableTheme", "Stages": [)" + list + "]}");
        assets->AddText("w/two", R"({"type": "ScriptableTheme", "Stages": ["s/0"]})");
        assets->AddText("chart", R"({"type": "ScriptableEvolutionChart", "Evolutions": )" + chart + "}");
        ASSERT_TRUE(assets->Resolve()) << testing_support::ErrorsOf(*assets);
        engine::Scene::SetCurrent(&scene);

        player.CurrentWorld = assets->Find<Ostrel::ScriptableTheme>("w/one");
        playerNode = scene.CreateNode("Player");
        playerNode->AddComponent<Ostrel::BrainComponent>()->Type = diet;
        game.PlayerTransform = playerNode;
        map = scene.CreateNode("CreateEvolutionMapSystem")->AddComponent<TestMapSystem>();
        map->Inject(&player, &game);
        map->evolutionMapTemplate = assets->Find<engine::Template>("templates/map/evolution_map");
        map->stageTemplates = {assets->Find<engine::Template>("templates/map/column_a"),
                               assets->Find<engine::Template>("templates/map/column_b")};
        map->lineTemplate = assets->Find<engine::Template>("templates/map/line");
        map->evolutionCharts = assets->Find<Ostrel::ScriptableEvolutionChart>("chart");
        map->stageSpawnPos = {0, 100, 0};
        map->stageSpawnOffset = {0, 4, 0};
        Ostrel::Bootstrap::currentState = std::make_shared<Ostrel::GameState>(
            Ostrel::EGamestate::Completed, false, std::vector<Ostrel::EGamestate>{}, std::vector<Ostrel::GameSystem*>{});
        stateListener = Ostrel::Bootstrap::OnStateChangedEvent.Subscribe(
            [this](Ostrel::EGamestate s) { requested.push_back(std::string(Ostrel::ToString(s))); });
    }
    ~MapScene() override {
        Ostrel::Bootstrap::currentState.reset();
        engine::Signals::ClearAll();
    }

    Ostrel::ScriptableCreature* Creature(const std::string& name) {
        return assets->Find<Ostrel::ScriptableCreature>("c/" + name);
    }
    // The player stands in stage `stage` having taken `taken` (in order).
    void Player(int stage, const std::vector<std::string>& taken) {
        player.CurrentStage = assets->Find<Ostrel::ScriptableStage>("s/" + std::to_string(stage));
        player.EvolutionProgress->clear();
        for (const auto& t : taken) player.EvolutionProgress->push_back(Creature(t));
        if (!taken.empty()) player.PlayerCreature = Creature(taken.back());
    }
    void Open() {
        map->OnInit();
        host.Step();
    }

    Ostrel::EvolutionStage* Column(int k) const { return game.MapStages.at(size_t(k)).Get(); }
    // The icon of a diet slot in a column: 0 omnivore, 1 herbivore, 2 carnivore.
    Ostrel::EvolutionIcon* Icon(int column, int slot) const {
        return Column(column)->EvolutionIcons().at(size_t(slot)).Get();
    }
    static bool Choosable(Ostrel::EvolutionIcon* icon) { return icon->clickAction.ListenerCount() > 0; }
    static bool Locked(Ostrel::EvolutionIcon* icon) {
        return icon->lockedObj && icon->lockedObj->ActiveSelf();
    }
};

}  // namespace map_test
