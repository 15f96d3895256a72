#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/signals/Signals.h"
#include "game/evolution_map/MapSignals.h"
#include "MapFixture.h"

using namespace Ostrel;
using map_test::MapScene;
using map_test::StageForms;

namespace {

constexpr int kOmni = 0, kHerb = 1, kCarn = 2;
const char* kOmnivoreTakesAll =
    R"([{"CurrentEvolution": "Omnivore", "MutatableEvolution": ["Omnivore", "Herbivorous", "Carnivorous"]}])";
const char* kOmnivoreToPlants = R"([{"CurrentEvolution": "Omnivore", "MutatableEvolution": ["Herbivorous"]}])";

// Five stages over two column templates: templates in turn, columns one
// offset apart, named by stage and in stage order; slots a stage has no form
// for are off.
TEST_F(MapScene, ColumnsCycleTheTemplatesOneOffsetApartInStageOrder) {
    Build({{"mouse"}, {"bird", "rabbit"}, {"mouse"}, {"", "deer", "fox"}, {"bird"}}, EEvolutionType::Omnivore,
          kOmnivoreTakesAll);
    Player(0, {"mouse"});
    Open();
    ASSERT_EQ(game.MapStages.size(), 5u);
    const float omnivoreHeight[] = {0.3f, -0.4f};  // column_a raises the middle slot, column_b lowers it
    for (int k = 0; k < 5; ++k) {
        engine::Node* column = Column(k)->GetNode();
        EXPECT_EQ(column->Name(), "Stage " + std::to_string(k));
        EXPECT_EQ(column->SiblingIndex(), k);
        EXPECT_EQ(column->Parent(), map->Map()->StagesParent());
        EXPECT_NEAR(glm::distance(column->Position(), glm::vec3(0, 100 + 4 * k, 0)), 0.0f, 1e-4f) << k;
        // Icons stand on their slots, within the drift.
        engine::Node* omnivore = Icon(k, kOmni)->GetNode();
        EXPECT_NEAR(omnivore->LocalPosition().y, omnivoreHeight[k % 2], 1e-4f) << k;
        EXPECT_LE(glm::distance(omnivore->Position(), column->Position() + glm::vec3(0, omnivoreHeight[k % 2], 0)),
                  0.65f * 1.5f)
            << k;
    }
    EXPECT_FALSE(Icon(0, kHerb)->GetNode()->ActiveSelf());
    EXPECT_FALSE(Icon(3, kOmni)->GetNode()->ActiveSelf());
    EXPECT_TRUE(Icon(3, kCarn)->GetNode()->ActiveSelf());
    EXPECT_EQ(Icon(3, kCarn)->GetCreature(), Creature("fox"));
}

// The next column only: reachable forms are tappable with a line and the
// active size; an unreachable form is locked and not tappable; a missing one
// is off; columns further on stay locked.
TEST_F(MapScene, OnlyTheNextColumnsReachableFormsAreChoosable) {
    Build({{"mouse"}, {"bird", "rabbit"}, {"mouse", "deer"}}, EEvolutionType::Omnivore, kOmnivoreToPlants);
    map->activeSize = glm::vec3(1.4f);
    Player(0, {"mouse"});
    Open();
    EvolutionIcon* rabbit = Icon(1, kHerb);
    EXPECT_TRUE(Choosable(rabbit));
    EXPECT_FALSE(Locked(rabbit));
    EXPECT_NE(rabbit->GetLineRenderer(), nullptr);
    EXPECT_EQ(rabbit->GetNode()->LocalScale(), glm::vec3(1.4f));
    EvolutionIcon* bird = Icon(1, kOmni);
    EXPECT_FALSE(Choosable(bird));
    EXPECT_TRUE(Locked(bird));
    EXPECT_FALSE(Choosable(Icon(1, kCarn)));
    EXPECT_FALSE(Icon(1, kCarn)->GetNode()->ActiveSelf());
    for (int slot : {kOmni, kHerb}) {
        EXPECT_FALSE(Choosable(Icon(2, slot))) << slot;
        EXPECT_TRUE(Locked(Icon(2, slot))) << slot;
    }
}

struct TakenCase {
    const char* name;
    std::vector<StageForms> stages;
    int stage;
    std::vector<std::string> taken;
    int currentColumn;       // where the current form's icon stands
    int choosableInNext;     // tappable icons of the column after it
    friend void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.name; }
};

class MapTaken : public MapScene, public ::testing::WithParamInterface<TakenCase> {};

// The current form is the last taken one up to the current stage, whatever
// later columns offer: a form offered again later does not leave the map
// without a choice.
TEST_P(MapTaken, TheCurrentFormIsFoundUpToTheCurrentStage) {
    const TakenCase& c = GetParam();
    Build(c.stages, EEvolutionType::Omnivore, kOmnivoreTakesAll);
    Player(c.stage, c.taken);
    Open();
    ASSERT_FALSE(map->TakenForms().empty());
    engine::Node* current = map->TakenForms().back().Get();
    EXPECT_EQ(current->Parent(), Column(c.currentColumn)->GetNode());
    EXPECT_EQ(map->TakenForms().size(), c.taken.size());
    int choosable = 0;
    for (const auto& icon : Column(c.currentColumn + 1)->EvolutionIcons()) choosable += Choosable(icon.Get());
    EXPECT_EQ(choosable, c.choosableInNext);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MapTaken,
    ::testing::Values(
        TakenCase{"OneFormPerStage", {{"mouse"}, {"bird"}, {"mouse"}}, 0, {"mouse"}, 0, 1},
        TakenCase{"FormOfferedAgainNextStage", {{"mouse"}, {"mouse", "rabbit"}, {"bird"}}, 0, {"mouse"}, 0, 2},
        TakenCase{"FormTakenTwice", {{"mouse"}, {"bird", "rabbit"}, {"mouse", "deer"}, {"bird"}}, 1,
                  {"mouse", "bird"}, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Tap A inspects, tap B moves the highlight, tap B again chooses: the record
// moves on and the cutscene is asked for; after that no tap reacts.
TEST_F(MapScene, InspectThenChooseMovesTheRecordOnOnce) {
    Build({{"mouse"}, {"bird", "rabbit", "fox"}, {"mouse"}}, EEvolutionType::Omnivore, kOmnivoreTakesAll);
    Player(0, {"mouse"});
    player.LevelsTotal = 4;
    player.CurrentProgress = player.MaximumProgress = 40.0f;
    int tutorClosed = 0;
    auto closeListener = engine::Signals::Get<TutorCloseSignal>().AddListener([&] { ++tutorClosed; });
    std::vector<ScriptableCreature*> chosen;
    auto chosenListener =
        CreateEvolutionMapSystem::OnFormChosen.Subscribe([&](ScriptableCreature* c) { chosen.push_back(c); });
    Open();
    EvolutionIcon* rabbit = Icon(1, kHerb);
    EvolutionIcon* fox = Icon(1, kCarn);
    rabbit->OnTapped();
    EXPECT_TRUE(rabbit->IsClicked());
    fox->OnTapped();
    EXPECT_FALSE(rabbit->IsClicked());
    EXPECT_TRUE(fox->IsClicked());
    EXPECT_TRUE(requested.empty());
    EXPECT_TRUE(chosen.empty()) << "inspecting is not choosing";
    EXPECT_EQ(player.LevelsTotal, 4);
    fox->OnTapped();
    EXPECT_EQ(requested, std::vector<std::string>{"MapCutscene"});
    EXPECT_EQ(player.LevelsTotal, 5);
    EXPECT_EQ(player.CurrentStage, assets->Find<ScriptableStage>("s/1"));
    EXPECT_EQ(player.PlayerCreature, Creature("fox"));
    EXPECT_EQ(player.CurrentProgress, 0.0f);
    EXPECT_EQ(player.MaximumProgress, 0.0f);
    EXPECT_EQ(tutorClosed, 1);
    rabbit->OnTapped();
    rabbit->OnTapped();
    EXPECT_EQ(requested.size(), 1u);
    EXPECT_EQ(player.PlayerCreature, Creature("fox"));
    EXPECT_EQ(player.LevelsTotal, 5);
    EXPECT_EQ(chosen, std::vector<ScriptableCreature*>{Creature("fox")});
}

struct EndCase {
    const char* name;
    int worlds;          // worlds in the list
    int furthest;        // player.World, the furthest unlocked world
    int worldAfter;
    const char* line;    // the log line that tells which
    int unlocked;        // the world announced as opened, -1 for none
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class MapWorldEnd : public MapScene, public ::testing::WithParamInterface<EndCase> {};

// Completing a world's last stage: its record starts over from its starting
// record (with a list of its own), and the next world opens only when this
// world is the furthest one and not the last.
TEST_P(MapWorldEnd, TheLastStageResetsTheWorldAndUnlocksTheNextOnlyFromTheFurthest) {
    const EndCase& c = GetParam();
    Build({{"mouse"}, {"bird", "rabbit"}}, EEvolutionType::Omnivore, kOmnivoreTakesAll);
    auto* catalog = scene.CreateNode("Worlds")->AddComponent<map_test::TestWorlds>();
    catalog->worlds = {assets->Find<ScriptableTheme>("w/one"), assets->Find<ScriptableTheme>("w/two")};
    if (c.worlds == 1) catalog->worlds = {assets->Find<ScriptableTheme>("w/one")};
    catalog->start.Stage = assets->Find<ScriptableStage>("s/0");
    catalog->start.Creature = Creature("mouse");
    const EvolutionSaveData& start = catalog->start;
    player.EvolutionSaveFiles = std::make_shared<std::vector<EvolutionSaveData>>(2);
    (*player.EvolutionSaveFiles)[0].Stage = assets->Find<ScriptableStage>("s/1");
    (*player.EvolutionSaveFiles)[0].Progress = 30.0f;
    (*player.EvolutionSaveFiles)[0].UsedCreatures->push_back(Creature("bird"));
    player.World = c.furthest;
    player.LastWorld = 0;
    Player(1, {"mouse", "bird"});
    engine::LogCapture log;
    std::vector<int> unlocked;
    auto unlockListener = CreateEvolutionMapSystem::OnWorldUnlocked.Subscribe([&](int w) { unlocked.push_back(w); });
    Open();
    EXPECT_TRUE(log.Contains(c.line)) << c.name;
    EXPECT_EQ(unlocked, c.unlocked < 0 ? std::vector<int>{} : std::vector<int>{c.unlocked});
    EXPECT_EQ(player.World, c.worldAfter);
    EvolutionSaveData& record = (*player.EvolutionSaveFiles)[0];
    EXPECT_EQ(record.Stage, start.Stage);
    EXPECT_EQ(record.Progress, 0.0f);
    EXPECT_TRUE(record.UsedCreatures && record.UsedCreatures->empty()) << "no form taken yet";
    EXPECT_TRUE(requested.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, MapWorldEnd,
    ::testing::Values(EndCase{"FurthestNotLast", 2, 0, 1, "Have extra world! World: 0", 1},
                      EndCase{"LastWorld", 1, 0, 0, "Adding world progress!", -1},
                      EndCase{"NotTheFurthest", 2, 1, 1, "Can't add progress for this world!", -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
