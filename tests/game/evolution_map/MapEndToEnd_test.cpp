#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/ScriptableCreature.h"
#include "game/data/ScriptableTheme.h"
#include "game/evolution_map/EvolutionIcon.h"
#include "game/evolution_map/EvolutionMapCard.h"
#include "game/evolution_map/MapMarkers.h"
#include "game/framework/Bootstrap.h"
#include "game/overlays/WorldButtonUI.h"
#include "game/world/MenuSystem.h"
#include "MapRun.h"

using namespace Ostrel;
using map_test::MapRun;

namespace {

// The choosable icon of the next column that shows `form`.
EvolutionIcon* ChoosableIcon(engine::Scene& scene, const std::string& form) {
    for (EvolutionIcon* icon : scene.FindAll<EvolutionIcon>())
        if (icon->clickAction.ListenerCount() > 0 && icon->GetCreature() && icon->GetCreature()->Id() == form)
            return icon;
    return nullptr;
}

// Plays the stage to its end and reaches the map: the player's form
// fills the stage, the intro zooms and cuts to the map.
void CompleteStage(MapRun& run) {
    run.Seconds(1.5f);  // start-up into play, the cover lifts
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    run.FillStage();
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Completed);
    run.Seconds(2.5f);  // zoom, pause, the cut to the map, the cover lifts
}

struct Case {
    const char* name;
    bool skip;  // Space during the cutscene
};

class MapEndToEnd : public ::testing::TestWithParam<Case> {};

// A stage completed, a form chosen with two taps (inspect, then the card),
// the cutscene played or skipped with Space: the next scene runs the next
// stage with the chosen form, and the saved game says so.
TEST_P(MapEndToEnd, ChoosingAFormStartsTheNextStageWithIt) {
    const Case c = GetParam();
    MapRun run(c.name, map_test::SaveOfFirstStart());
    CompleteStage(run);
    EvolutionIcon* rabbit = ChoosableIcon(run.Scene(), "creatures/herbivore_rabbit");
    ASSERT_NE(rabbit, nullptr) << "the second column offers the rabbit";
    run.Tap(rabbit->GetNode());
    ASSERT_TRUE(rabbit->IsClicked()) << "the first tap inspects";
    auto* card = run.Scene().FindFirst<EvolutionMapCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->LastIcon(), rabbit);
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Completed);
    run.Tap(card->GetNode());
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::MapCutscene) << "the card chooses";

    nlohmann::json chosen = run.Saved();
    EXPECT_EQ(chosen["CurrentStage"], "stages/meadow_1");
    EXPECT_EQ(chosen["PlayerCreature"], "creatures/herbivore_rabbit");
    EXPECT_EQ(chosen["CurrentProgress"], 0.0);
    EXPECT_EQ(chosen["LevelsTotal"], 1);

    int loads = run.Scene().LoadCount();
    if (c.skip) {
        run.Seconds(1.0f);
        run.Play(R"({"events": [{"time": 0, "type": "keyDown", "key": "Space"}, {"time": 0.05, "type": "keyUp", "key": "Space"}]})");
    }
    run.Seconds(14.0f);  // the walk, the transformation, the restart behind the cover
    ASSERT_GT(run.Scene().LoadCount(), loads) << "the cutscene ends in a reload";
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    engine::Node* player = run.Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Name(), "HerbivoreRabbit");

    nlohmann::json saved = run.Saved();
    EXPECT_EQ(saved["CurrentStage"], "stages/meadow_1");
    EXPECT_EQ(saved["PlayerCreature"], "creatures/herbivore_rabbit");
    EXPECT_EQ(saved["LevelsTotal"], 1);
    const nlohmann::json& record = saved["EvolutionSaveFiles"][0];
    if (c.skip) {
        // Skipped: the world's record keeps what it had.
        EXPECT_EQ(record["Stage"], "stages/meadow_0");
        EXPECT_EQ(record["Creature"], "creatures/omnivore_mouse");
    } else {
        EXPECT_EQ(record["Stage"], "stages/meadow_1");
        EXPECT_EQ(record["Creature"], "creatures/herbivore_rabbit");
        EXPECT_EQ(record["Progress"], 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayedOrSkipped, MapEndToEnd,
                         ::testing::Values(Case{"played", false}, Case{"skipped", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The last world's last stage: nothing to choose; the world's record starts
// over; there is no world after it, so its control offers to play again: it
// shows every stage of the game, newest on top, and a new playthrough
// starts from there.
TEST(MapEndOfWorld, TheLastStageOffersTheResultsAndANewPlaythrough) {
    MapRun run("last_stage", map_test::SaveOfLastStage());
    engine::LogCapture log;
    CompleteStage(run);
    for (EvolutionIcon* icon : run.Scene().FindAll<EvolutionIcon>())
        EXPECT_EQ(icon->clickAction.ListenerCount(), 0u) << icon->GetNode()->Path() << " is tappable";
    EXPECT_TRUE(log.Contains("Adding world progress!"));
    EXPECT_FALSE(log.Contains("Have extra world!"));
    nlohmann::json saved = run.Saved();
    EXPECT_EQ(saved["World"], 1);
    EXPECT_EQ(saved["EvolutionSaveFiles"][1]["Stage"], "stages/taiga_0") << "the world's record starts over";

    run.Seconds(3.5f);  // the control comes in late
    engine::Node* control = run.Scene().FindNode("RestartButton");
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->ActiveInHierarchy());
    run.TapControl(control);
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::ResultsTree);
    run.Seconds(0.1f);
    engine::Node* list = run.Scene().FindNode("Content");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ChildCount(), 10) << "five stages in each of the two worlds";
    for (int k = 0; k < 10; ++k) EXPECT_EQ(list->GetChild(k)->Name(), "Stage " + std::to_string(4 - k % 5));

    int loads = run.Scene().LoadCount();
    engine::Node* playAgain = nullptr;
    for (engine::UiRect* rect : run.Scene().FindAll<engine::UiRect>())
        if (engine::Node* n = rect->GetNode(); n->Name() == "RestartButton" && n->Path().find("ResultsTree") != std::string::npos)
            playAgain = n;
    ASSERT_NE(playAgain, nullptr);
    run.TapControl(playAgain);
    run.Seconds(1.5f);
    EXPECT_GT(run.Scene().LoadCount(), loads) << "a new playthrough restarts the game";
    EXPECT_TRUE(log.Contains("Increasing playthrough count, total count is: 1"));
}

}  // namespace

namespace {

// Where the map puts the icons is where the player sees them: the current
// form in the middle of the screen, the next stage's forms above it, plant
// eater on the left, omnivore in the middle, meat eater on the right.
TEST(MapOnScreen, TheIconsStandWhereTheMapPutsThem) {
    MapRun run("on_screen", map_test::SaveOfFirstStart());
    CompleteStage(run);
    run.Seconds(2.0f);  // the view has glided onto the current form
    auto screen = [](engine::Node* n) {
        glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(n->Position());
        return glm::vec2(p.x, p.y);
    };
    EvolutionIcon* current = nullptr;
    for (EvolutionIcon* icon : run.Scene().FindAll<EvolutionIcon>())
        if (icon->selectedObj && icon->selectedObj->ActiveSelf()) current = icon;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetCreature()->Id(), "creatures/omnivore_mouse");
    const glm::vec2 size(1080, 1920);
    glm::vec2 middle = screen(current->GetNode());
    EXPECT_NEAR(middle.x, size.x / 2, size.x * 0.1f);
    EXPECT_NEAR(middle.y, size.y / 2, size.y * 0.1f);
    glm::vec2 plants = screen(ChoosableIcon(run.Scene(), "creatures/herbivore_rabbit")->GetNode());
    glm::vec2 omnivore = screen(ChoosableIcon(run.Scene(), "creatures/omnivore_bird")->GetNode());
    glm::vec2 meat = screen(ChoosableIcon(run.Scene(), "creatures/carnivore_fox")->GetNode());
    for (glm::vec2 p : {plants, omnivore, meat}) {
        EXPECT_GT(p.y, middle.y) << "above the current form";
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, size.x);
        EXPECT_LT(p.y, size.y);
    }
    EXPECT_LT(plants.x, omnivore.x);
    EXPECT_LT(omnivore.x, meat.x);
}

}  // namespace

namespace {

struct UnlockCase {
    const char* name;
    int meadowStage;  // the stage of the Meadow that is completed
    int worldAfter;   // the furthest open world, as saved
    bool open;        // the cold world's card, read back from the save
    friend void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }
};

class WorldUnlock : public ::testing::TestWithParam<UnlockCase> {};

// The cold world opens when the Meadow's last stage is completed, and not
// before; the save keeps it so. Started again from the save, the menu's card
// of the cold world shows its full picture without a caption and starts the
// world's first stage with its first form, or stays filled by the Meadow's
// progress with a percentage and only shakes at a tap.
TEST_P(WorldUnlock, FinishingTheMeadowOpensTheColdWorldInTheSaveAndOnTheMenu) {
    const UnlockCase& c = GetParam();
    nlohmann::json save;
    {
        MapRun run(std::string("unlock_") + c.name, map_test::SaveInMeadowStage(c.meadowStage));
        CompleteStage(run);
        save = run.Saved();
    }
    EXPECT_EQ(save["World"], c.worldAfter);

    save["IsSkippingMenu"] = false;
    MapRun again(std::string("unlock_again_") + c.name, save.dump());
    again.Seconds(1.0f);
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Menu);
    WorldButtonUI* card = nullptr;
    for (WorldButtonUI* button : again.Scene().FindAll<WorldButtonUI>())
        if (button->GetWorldNumber() == 1) card = button;
    ASSERT_NE(card, nullptr) << "the menu lists the cold world";
    ASSERT_NE(card->GetWorld(), nullptr);
    EXPECT_EQ(card->GetWorld()->Id(), "worlds/taiga");
    ASSERT_TRUE(card->fillerImage && card->GetMainText());
    EXPECT_EQ(card->fillerImage->FillAmount() == 1.0f, c.open) << "the unlocked picture covers the card";
    EXPECT_EQ(card->GetMainText()->GetText().empty(), c.open) << card->GetMainText()->GetText();

    auto* menu = again.Scene().FindFirst<MenuSystem>();
    ASSERT_NE(menu, nullptr);
    menu->StartupLevel(card);
    EXPECT_EQ(menu->IsStarted(), c.open);
    again.Seconds(2.0f);
    if (!c.open) {
        EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Menu);
        return;
    }
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    engine::Node* player = again.Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Name(), "OmnivorePenguin");
    EXPECT_EQ(again.Saved()["CurrentStage"], "stages/taiga_0");
}

INSTANTIATE_TEST_SUITE_P(Meadow, WorldUnlock,
                         ::testing::Values(UnlockCase{"MeadowFinished", 4, 1, true},
                                           UnlockCase{"MeadowNotFinished", 3, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The cutscene's island is part of the scene from the start; while a stage is
// played it stays out of sight under the ground, so none of its props (the
// first world's trees and rocks) stands among another world's scenery.
TEST(MapScenery, StaysUnderTheGroundWhileAStageIsPlayed) {
    MapRun run("scenery_under_ground", map_test::SaveOfLastStage());
    run.Seconds(1.5f);
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    auto* holder = run.Scene().FindFirst<MapHolder>();
    ASSERT_NE(holder, nullptr);
    int drawn = 0;
    for (engine::MeshRenderer* r : holder->GetNode()->GetComponentsInChildren<engine::MeshRenderer>()) {
        ++drawn;
        EXPECT_LT(r->GetNode()->Position().y, -10.0f) << r->GetNode()->Path() << " shows on the stage";
    }
    EXPECT_GT(drawn, 0);
}

}  // namespace

namespace {

struct IslandCase {
    const char* name;
    std::string (*save)();
    const char* form;  // chosen on the map
    bool ownScenery;   // the world brings its own island props
    friend void PrintTo(const IslandCase& c, std::ostream* os) { *os << c.name; }
};

class MapIsland : public ::testing::TestWithParam<IslandCase> {};

// A form chosen, the cutscene's island shows: in a world with props of its
// own they stand in place of the scene's (the first world's), which go off.
TEST_P(MapIsland, TheCutsceneIslandWearsTheWorldsOwnScenery) {
    const IslandCase& c = GetParam();
    MapRun run(std::string("island_") + c.name, c.save());
    CompleteStage(run);
    EvolutionIcon* icon = ChoosableIcon(run.Scene(), c.form);
    ASSERT_NE(icon, nullptr) << c.form;
    run.Tap(icon->GetNode());
    auto* card = run.Scene().FindFirst<EvolutionMapCard>();
    ASSERT_NE(card, nullptr);
    run.Tap(card->GetNode());
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::MapCutscene);
    run.Seconds(1.0f);  // the blend, then the island shows
    auto* holder = run.Scene().FindFirst<MapHolder>();
    ASSERT_NE(holder, nullptr);
    engine::Node* scenes = holder->GetNode()->Find("Scenery");
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(scenes->ActiveInHierarchy(), !c.ownScenery);
    engine::Node* own = holder->GetNode()->Find("Taiga Scenery");
    EXPECT_EQ(own != nullptr && own->ActiveInHierarchy(), c.ownScenery);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, MapIsland,
    ::testing::Values(IslandCase{"Meadow", map_test::SaveOfFirstStart, "creatures/herbivore_rabbit", false},
                      IslandCase{"Taiga", map_test::SaveOfColdWorldStart, "creatures/taiga_herbivore_lemming", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
