/*
 * Checks that authored JSON turns into typed game assets linked to one another, and that faulty
 * JSON is refused with an error that points at the fault. The fixture test reads a prepared
 * content set and compares what arrived field by field; the other two feed texts straight into an
 * Assets object of their own. There the order is RegisterGame, AddText, Resolve, and only then
 * Find or Errors. The stage look test goes one step further and applies the loaded look to render
 * settings, to see that unset fields leave them alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"
#include "game/data/ScriptableEvolutionChart.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "support/TestContent.h"

using namespace Ostrel;

namespace {

struct ContentAssets : ::testing::Test, testing_support::TestContent {};

TEST_F(ContentAssets, TestSetLoadsCleanAndEveryFieldArrives) {
    // Each error is added as a failure of its own, with its text, because the ASSERT below would
    // stop the test and say only that the list is not empty.
    for (const auto& e : assets.Errors()) ADD_FAILURE() << e.Text();
    ASSERT_TRUE(assets.Errors().empty());

    // The ASSERT on both pointers guards every dereference that follows; a missing theme ends the
    // test there instead of crashing it.
    auto* meadow = Get<ScriptableTheme>("worlds/meadow");
    auto* tundra = Get<ScriptableTheme>("worlds/tundra");
    ASSERT_TRUE(meadow && tundra);
    EXPECT_EQ(meadow->Name, "Meadow");
    EXPECT_EQ(meadow->NextTheme, tundra);
    EXPECT_EQ(tundra->NextTheme, meadow);  // worlds may point at each other
    EXPECT_TRUE(meadow->IsUnlockedOnStart);
    EXPECT_FALSE(tundra->IsUnlockedOnStart);
    ASSERT_EQ(meadow->Stages.size(), 2u);
    EXPECT_EQ(meadow->LockedSprite->Icon, "lock");

    ScriptableStage* s0 = meadow->Stages[0];
    ScriptableStage* s1 = meadow->Stages[1];
    EXPECT_EQ(s0->Id(), "stages/meadow_0");
    // Links are compared by address: NextStage has to be the very object in the Stages list, not
    // an equal copy.
    EXPECT_EQ(s0->NextStage, s1);
    EXPECT_EQ(s0->PointsToScore, 120);
    EXPECT_EQ(s0->MapData.TrackIndex, 1);
    // Exact float comparison is fine here, since 40, 55 and 50 have exact binary forms, as has the
    // rabbit's 5.25 further down.
    EXPECT_EQ(s0->StageCameraData.StartingFOV, 40.0f);
    EXPECT_EQ(s0->StageCameraData.CompleteFOV, 55.0f);
    EXPECT_EQ(s0->StageCameraData.CameraPosition, glm::vec3(50, 0, 0));
    EXPECT_EQ(s0->Omnivore, Get<ScriptableCreature>("creatures/mouse"));
    EXPECT_EQ(s0->Herbivore, nullptr);  // a stage may offer fewer forms
    EXPECT_EQ(s0->Carnivore, nullptr);
    EXPECT_EQ(s0->StartingChunk, Get<engine::Template>("templates/chunks/meadow_start"));
    EXPECT_EQ(s0->ChunksList.size(), 2u);
    ASSERT_EQ(s0->PointsData.size(), 2u);
    EXPECT_EQ(s0->PointsData[1].Type, EPointType::Npcs);
    EXPECT_EQ(s0->PointsData[1].Objects.size(), 2u);
    EXPECT_FALSE(s0->IsFinal);
    EXPECT_TRUE(s1->IsFinal);
    EXPECT_EQ(s1->StageCameraData.CameraPosition, glm::vec3(0.0f));  // left out: keep the camera's own

    auto* rabbit = Get<ScriptableCreature>("creatures/rabbit");
    EXPECT_EQ(rabbit->Speed, 5.25f);
    EXPECT_EQ(rabbit->Health, 30);
    EXPECT_EQ(rabbit->NextCreature, Get<ScriptableCreature>("creatures/hare"));
    EXPECT_EQ(rabbit->Object->Name(), "rabbit");
    EXPECT_NE(rabbit->Sprite->Sprite(), nullptr);

    auto* chart = Get<ScriptableEvolutionChart>("charts/evolution");
    ASSERT_EQ(chart->Evolutions.size(), 3u);
    EXPECT_EQ(chart->Evolutions[0].CurrentEvolution, EEvolutionType::Omnivore);
    EXPECT_EQ(chart->Evolutions[0].MutatableEvolution,
              (std::vector<EEvolutionType>{EEvolutionType::Herbivorous, EEvolutionType::Carnivorous}));

    // The argument has a capital although the stage ids used here start with "stages/". Three
    // stages must still come back, one more than the meadow lists.
    EXPECT_EQ(assets.LoadAll<ScriptableStage>("Stages").size(), 3u);
}

// A stage's look: what it gives arrives as authored, what it leaves out
// stays unset, so the scene's own value shows.
TEST(StageLookContent, GivenFieldsArriveAndTheRestStayUnset) {
    Ostrel::RegisterGame();
    engine::Assets a("/nonexistent");
    a.AddText("stages/dusk", R"({"type": "ScriptableStage",
        "Look": {"Sun": "#ff8000", "SkyTop": [0.1, 0.2, 0.3], "FogEnd": 50}})");
    // Find below is dereferenced without a check, so the test stops here if the text did not
    // resolve.
    ASSERT_TRUE(a.Resolve());
    const StageLook& look = a.Find<ScriptableStage>("stages/dusk")->Look;
    // Two hex digits make one channel: ff is 255/255 = 1, 80 is 128/255, 00 is 0. Neither this
    // form nor the array of three numbers gives an alpha, and both get 1.
    EXPECT_EQ(look.Sun, glm::vec4(1, 128.0f / 255.0f, 0, 1));
    EXPECT_EQ(look.SkyTop, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(look.FogEnd, 50.0f);
    // The two kinds of unset differ: a colour equals the kNoColour marker, while a distance is
    // NaN, which equals nothing, itself included, and so needs isnan.
    EXPECT_EQ(look.Fog, StageLook::kNoColour);
    EXPECT_TRUE(std::isnan(look.FogStart));

    // The scene's settings stay untouched as the reference; looks are applied to the copy s, so a
    // field the look leaves out can be compared with its value before.
    engine::RenderSettings scene;
    scene.fogStart = 10.0f;
    engine::RenderSettings s = scene;
    look.ApplyTo(s);
    EXPECT_EQ(s.lightColor, glm::vec3(1, 128.0f / 255.0f, 0));
    EXPECT_EQ(s.skyTopColor, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(s.fogEnd, 50.0f);
    EXPECT_EQ(s.fogStart, 10.0f);
    EXPECT_EQ(s.fogColor, scene.fogColor);
    EXPECT_EQ(s.ambientColor, scene.ambientColor);
    EXPECT_EQ(s.rimColor, scene.rimColor);

    // A fog end before the scene's start still leaves a fog that thins outwards.
    StageLook near;
    near.FogEnd = 5.0f;
    // Starts again from the scene, or the end of 50 set by the first look would still be in s. The
    // look's end of 5 then meets the scene's start of 10, and the check asks only for the order of
    // the two, not for which one gives way.
    s = scene;
    near.ApplyTo(s);
    EXPECT_GT(s.fogEnd, s.fogStart);
}

// Broken asset files name the file and the field; the load goes on.
TEST(ContentAssetErrors, NameTheFileAndField) {
    Ostrel::RegisterGame();
    struct Case {
        const char* text;
        const char* location;
    } cases[] = {
        {R"({"type": "ScriptableStage", "PointsToScore": "many"})", "PointsToScore"},
        {R"({"type": "ScriptableStage", "Omnivore": "creatures/nobody"})", "Omnivore"},
        {R"({"type": "ScriptableStage", "Omnivore": "stages/x"})", "Omnivore"},  // a stage is not a creature
        {R"({"type": "ScriptableStage", "PointsData": [{"Type": "Water"}]})", "PointsData"},
        {R"({"type": "ScriptableEvolutionChart", "Evolutions": [{"CurrentEvolution": "Herbivore"}]})", "Evolutions"},
        {R"({"type": "ScriptableCreature", "Speed": 2, "Sped": 3})", "Sped"},
        {R"({"type": "Image", "Icon": "stra"})", "Icon"},
        {R"({"type": "Image", "Size": 100000})", "Size"},
        {R"({"type": "ScriptableStage", "Look": {"Sun": "#ffd08"}})", "/Look/Sun"},
        {R"({"type": "ScriptableStage", "Look": {"Rim": [2, 0.5, 0]}})", "/Look/Rim"},
        {R"({"type": "ScriptableStage", "Look": {"SkyTop": [0.2, -0.1, 0.5]}})", "/Look/SkyTop"},
        {R"({"type": "ScriptableStage", "Look": {"FogStart": -3}})", "/Look/FogStart"},
        {R"({"type": "ScriptableStage", "Look": {"FogStart": 30, "FogEnd": 20}})", "/Look/FogEnd"},
        {R"({"type": "ScriptableStage", "Look": {"FogEnd": "far"}})", "/Look/FogEnd"},
        {R"({"type": "ScriptableStage", "Look": {"Haze": "#ffffff"}})", "/Look/Haze"},
    };
    // Every case gets a new Assets, so the errors of one text cannot be taken for those of the
    // next.
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        engine::Assets a("/nonexistent");
        // The id matters to the third case: its Omnivore names "stages/x", the stage being loaded.
        // The reference does find an asset, and the error has to come from the asset's type.
        a.AddText("stages/x", c.text, "stages/x.json");
        EXPECT_FALSE(a.Resolve()) << c.text;
        // An ASSERT, because front() on an empty vector is undefined. It ends the whole test, so
        // later cases do not run after it, while the EXPECTs let the loop go on.
        ASSERT_FALSE(a.Errors().empty()) << c.text;
        const engine::ContentError& e = a.Errors().front();
        EXPECT_EQ(e.file, "stages/x.json") << c.text;
        // A substring is enough, as a location may hold more than the field's name. Only the first
        // error is examined. Where FogStart 30 and FogEnd 20 contradict each other, that error
        // must sit on FogEnd.
        EXPECT_NE(e.location.find(c.location), std::string::npos) << e.location << " for " << c.text;
    }
}

}  // namespace
