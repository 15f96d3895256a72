/*
 * Exercises the saved player record from its JSON text to a running scene and back. The first test
 * converts records directly, others run a player scene over an in-memory store, and the last calls
 * SaveExtension without a scene. In the scene tests Bootstrap::SaveGame turns the live record into
 * the text under "saveKey", and the next load builds a new record from that text, so a reference
 * taken before a load must not be read after it. Texts written by hand play the part of older
 * builds and damaged saves.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/RecordJson.h"
#include "game/data/SaveExtension.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "support/PlayerScene.h"

using namespace Ostrel;
using testing_support::PlayerScene;

namespace {

// The exact text of a new record, compared as a string: a changed default, a renamed member or a
// different order all fail the test. Note that EvolutionSaveFiles is null while EvolutionProgress
// is an empty list.
constexpr const char* kNewRecordText =
    R"({"CurrentWorld":null,"CurrentStage":null,"PlayerCreature":null,"IsFirstLaunch":true,)"
    R"("IsSkippingMenu":false,"IsHapticsEnabled":true,"World":0,"LastWorld":0,"LevelsTotal":0,)"
    R"("PlaythroughCount":0,"mapTutorIsCompleted":false,"CurrentProgress":0.0,"MaximumProgress":0.0,)"
    R"("EvolutionSaveFiles":null,"EvolutionProgress":[]})";

TEST(PlayerRecord, NewRecordHasTheDefaultsAndWritesItsMembersInOrder) {
    PlayerData p;
    EXPECT_EQ(p.CurrentWorld, nullptr);
    EXPECT_EQ(p.CurrentStage, nullptr);
    EXPECT_EQ(p.PlayerCreature, nullptr);
    EXPECT_TRUE(p.IsFirstLaunch);
    EXPECT_FALSE(p.IsSkippingMenu);
    EXPECT_TRUE(p.IsHapticsEnabled);
    EXPECT_EQ(p.World + p.LastWorld + p.LevelsTotal + p.PlaythroughCount, 0);
    EXPECT_FALSE(p.mapTutorIsCompleted);
    EXPECT_EQ(p.CurrentProgress, 0.0f);
    EXPECT_EQ(p.MaximumProgress, 0.0f);
    EXPECT_EQ(p.EvolutionSaveFiles, nullptr);  // the menu's first-launch path makes them
    ASSERT_NE(p.EvolutionProgress, nullptr);
    EXPECT_TRUE(p.EvolutionProgress->empty());
    EXPECT_EQ(engine::ToJson(p), kNewRecordText);

    // A save slot differs from the record in that its list, UsedCreatures, exists from the start,
    // so code may push to it without making it first.
    EvolutionSaveData slot;
    EXPECT_EQ(engine::ToJson(slot), R"({"Progress":0.0,"Stage":null,"Creature":null,"UsedCreatures":[]})");
}

// Joins a GoogleTest fixture with the player scene, so each test begins with its own scene and can
// put text into the store before it calls Start.
struct PlayerSave : ::testing::Test, PlayerScene {
    // Fills every member with something other than its default.
    void FillPlayer() {
        // Needs a started scene, since it writes into the live record. A member left at its
        // default would prove nothing, because a load that lost it would show the same value.
        PlayerData& p = Player();
        p.CurrentWorld = Asset<ScriptableTheme>("worlds/tundra");
        p.CurrentStage = Asset<ScriptableStage>("stages/meadow_1");
        p.PlayerCreature = Asset<ScriptableCreature>("creatures/fox");
        p.IsFirstLaunch = false;
        p.IsSkippingMenu = true;
        p.IsHapticsEnabled = false;
        p.World = 1;
        p.LastWorld = 1;
        p.LevelsTotal = 7;
        p.PlaythroughCount = 2;
        p.mapTutorIsCompleted = true;
        p.CurrentProgress = 0.1f;  // not exact in binary: must still come back bit for bit
        p.MaximumProgress = 250.0f;
        // Only slot 0 is filled; slot 1 keeps its defaults, so the round trip covers null
        // references and an empty list as well.
        p.EvolutionSaveFiles = std::make_shared<std::vector<EvolutionSaveData>>(2);
        (*p.EvolutionSaveFiles)[0].Progress = 33.3f;
        (*p.EvolutionSaveFiles)[0].Stage = Asset<ScriptableStage>("stages/meadow_0");
        (*p.EvolutionSaveFiles)[0].Creature = Asset<ScriptableCreature>("creatures/mouse");
        (*p.EvolutionSaveFiles)[0].UsedCreatures->push_back(Asset<ScriptableCreature>("creatures/mouse"));
        p.EvolutionProgress->assign({Asset<ScriptableCreature>("creatures/mouse"), Asset<ScriptableCreature>("creatures/fox")});
    }
};

TEST_F(PlayerSave, SavedRecordComesBackEqualInTheNextSceneLoad) {
    Start();
    FillPlayer();
    PlayerData* before = &Player();
    // The text is taken now because Restart replaces the record. Afterwards the old pointer serves
    // only for the comparison of addresses.
    std::string text = engine::ToJson(*before);
    Restart();  // saves, reloads, and the new installer reads the text back

    PlayerData& after = Player();
    ASSERT_NE(&after, before);
    // Comparing the two texts covers every member that is written; the checks below then look at a
    // few values directly, in case writing and reading were wrong in the same way.
    EXPECT_EQ(engine::ToJson(after), text);
    EXPECT_EQ(after.CurrentWorld, Asset<ScriptableTheme>("worlds/tundra"));
    EXPECT_EQ(after.CurrentProgress, 0.1f);
    EXPECT_EQ((*after.EvolutionSaveFiles)[0].Progress, 33.3f);
    EXPECT_EQ(after.EvolutionProgress->at(1), Asset<ScriptableCreature>("creatures/fox"));
    EXPECT_EQ(Store().GetString("saveKey"), text);
}

TEST_F(PlayerSave, ListsSharedBeforeTheSaveAreSeparateAfterTheLoad) {
    Start();
    FillPlayer();
    PlayerData& p = Player();
    (*p.EvolutionSaveFiles)[1].UsedCreatures = p.EvolutionProgress;  // one list under both names
    Restart();
    PlayerData& q = Player();
    // The first check compares the lists element by element, the second compares the shared
    // pointers. JSON cannot express that two members share one list, so it is written twice and
    // read into two lists.
    EXPECT_EQ(*(*q.EvolutionSaveFiles)[1].UsedCreatures, *q.EvolutionProgress);  // saved under both
    EXPECT_NE((*q.EvolutionSaveFiles)[1].UsedCreatures, q.EvolutionProgress);
}

TEST_F(PlayerSave, SavingTwiceInOneFrameWritesTheSameTextTwice) {
    engine::MemoryPrefStore& store = memoryStore;
    Start();
    // Counted after Start, so that writes made while starting do not enter the difference.
    int writes = store.Writes();
    Bootstrap::SaveGame();
    std::string first = store.GetString("saveKey");
    Bootstrap::SaveGame();
    EXPECT_EQ(store.Writes(), writes + 2);
    EXPECT_EQ(store.GetString("saveKey"), first);
}

TEST_F(PlayerSave, TextOfAnOlderBuildLoadsWithDefaultsForTheMissingMembers) {
    Store().SetString("saveKey", R"({"CurrentStage": "stages/meadow_1", "World": 1, "IsHapticsEnabled": false,
        "EvolutionSaveFiles": [{"Progress": 5, "Stage": "stages/meadow_0"}]})");
    // Begins before Start, as the lines of interest would be logged during the load.
    engine::LogCapture log;
    Start();
    PlayerData& p = Player();
    EXPECT_EQ(p.CurrentStage, Asset<ScriptableStage>("stages/meadow_1"));
    EXPECT_EQ(p.World, 1);
    EXPECT_FALSE(p.IsHapticsEnabled);
    EXPECT_TRUE(p.IsFirstLaunch);  // missing: default
    EXPECT_EQ(p.LastWorld, 0);
    ASSERT_NE(p.EvolutionProgress, nullptr);
    EXPECT_TRUE(p.EvolutionProgress->empty());
    ASSERT_EQ(p.EvolutionSaveFiles->size(), 1u);
    EXPECT_EQ((*p.EvolutionSaveFiles)[0].Creature, nullptr);
    // Defaults also apply inside a slot: the stored one has only Progress and Stage, yet its list
    // must be there and not null.
    ASSERT_NE((*p.EvolutionSaveFiles)[0].UsedCreatures, nullptr);
    // The streamed part is evaluated only when the check fails, and then there is at least one
    // line, so front() has something to return.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();  // a short text is no error
    EXPECT_FALSE(Store().HasKey("saveKey.unreadable"));
}

TEST_F(PlayerSave, AssetsAreStoredByIdAndAVanishedIdReadsAsAbsent) {
    Start();
    FillPlayer();
    Bootstrap::SaveGame();
    // Parsed independently of the record code, to see the stored form itself: an asset is a plain
    // id string, and a list of assets an array of ids.
    nlohmann::json stored = nlohmann::json::parse(Store().GetString("saveKey"));
    EXPECT_EQ(stored["CurrentWorld"], "worlds/tundra");
    EXPECT_EQ(stored["PlayerCreature"], "creatures/fox");
    EXPECT_EQ(stored["EvolutionProgress"], nlohmann::json::array({"creatures/mouse", "creatures/fox"}));
    EXPECT_EQ(stored["EvolutionSaveFiles"][0]["Stage"], "stages/meadow_0");

    // The next build renamed the fox and the tundra.
    stored["CurrentWorld"] = "worlds/steppe";
    stored["PlayerCreature"] = "creatures/old_fox";
    // Braces around two plain strings give a JSON array. The library makes an object only when
    // each element is itself a pair that starts with a string.
    stored["EvolutionProgress"] = {"creatures/old_fox", "creatures/mouse"};
    Store().SetString("saveKey", stored.dump());
    // Reload and not Restart: Restart saves the live record first and would overwrite the edited
    // text.
    Reload();
    PlayerData& p = Player();
    EXPECT_EQ(p.CurrentWorld, nullptr);
    EXPECT_EQ(p.PlayerCreature, nullptr);
    EXPECT_EQ(p.CurrentStage, Asset<ScriptableStage>("stages/meadow_1"));
    // Absent forms are dropped from the list of forms taken.
    EXPECT_EQ(*p.EvolutionProgress, CreatureList{Asset<ScriptableCreature>("creatures/mouse")});
    EXPECT_FALSE(Store().HasKey("saveKey.unreadable"));  // a vanished id is not damage
}

// Texts the game cannot read in full: it starts, keeps the text aside before
// the first save and says where.
TEST(PlayerSaveDamage, UnreadableTextIsKeptAsideAndTheGameStarts) {
    // The world column tells two kinds of damage apart. When the text as a whole is refused, even
    // a readable World of 1 is lost and 0 is expected; 1e400 does this too, being beyond the
    // largest double of about 1.8e308. When one member is bad, only that member falls back, so a
    // World of 1 survives a bad LastWorld, but a World of 2 itself reads as 0.
    struct Case {
        const char* text;
        int world;         // what the record holds after the load
        const char* says;  // in an error line
    } cases[] = {
        {"garbage", 0, "is not valid JSON"},
        {R"({"World": 1, "LastWo)", 0, "is not valid JSON"},  // torn
        {R"([{"World": 1}])", 0, "is not a JSON object"},
        {R"({"World": 1, "LevelsTotal": 1e400})", 0, "holds a number out of the range"},
        {R"({"World": 1, "LastWorld": "one"})", 1, "/LastWorld: expected a 32-bit integer"},  // one member of the wrong kind
        {R"({"World": 1, "CurrentWorld": "stages/meadow_0"})", 1, "/CurrentWorld"},  // an id of the wrong kind of asset
        // Values out of their range read as the member's default; the rest is read.
        {R"({"World": -1, "LastWorld": 1})", 0, "World is -1, outside the worlds 0 to 1; it reads as its default"},
        {R"({"World": 2})", 0, "World is 2, outside the worlds 0 to 1"},  // the test content has two worlds
        {R"({"World": 1, "LastWorld": 5})", 1, "LastWorld is 5, outside the worlds 0 to 1"},
        {R"({"World": 1, "PlaythroughCount": -4})", 1, "PlaythroughCount is -4, below 0"},
        {R"({"World": 1, "EvolutionSaveFiles": [{}, {"Progress": -2.5}]})", 1,
         "EvolutionSaveFiles[1].Progress is -2.5, below 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The store is declared before the scene that uses it and so outlives it. Both are new for
        // each case, which keeps the numbering of kept texts from running on.
        engine::MemoryPrefStore store;
        PlayerScene run(&store);
        store.SetString("saveKey", c.text);
        // Occupies the first name for kept texts, so this load has to move on to ".2" and leave
        // the earlier text as it was.
        store.SetString("saveKey.unreadable", "kept from an earlier run");
        engine::LogCapture log;
        run.Start();

        EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
        EXPECT_EQ(run.Player().World, c.world);
        // None of the texts gives IsFirstLaunch, so it must have its default whether the text was
        // refused or partly read.
        EXPECT_TRUE(run.Player().IsFirstLaunch);
        EXPECT_EQ(store.GetString("saveKey.unreadable.2"), c.text);
        EXPECT_EQ(store.GetString("saveKey.unreadable"), "kept from an earlier run");
        // Both fragments must appear in error lines, though not necessarily in the same one. The
        // quotes belong to the first fragment, so a longer key name would not match it.
        for (const char* said : {"\"saveKey.unreadable.2\"", c.says}) {
            bool found = false;
            for (const auto& line : log.Lines())
                found |= line.level == engine::LogLevel::Error && line.text.find(said) != std::string::npos;
            EXPECT_TRUE(found) << said << " in " << ::testing::PrintToString(log.Texts());
        }

        run.Reload();  // a second start before any save meets the same text: no second copy
        EXPECT_FALSE(store.HasKey("saveKey.unreadable.3"));
        EXPECT_EQ(store.GetString("saveKey.unreadable.2"), c.text);

        Bootstrap::SaveGame();  // the next save writes a good text; the kept one stays
        EXPECT_EQ(store.GetString("saveKey.unreadable.2"), c.text);
        // That the text parses shows the damaged one was replaced, and its World is the value the
        // game ran with.
        EXPECT_EQ(nlohmann::json::parse(store.GetString("saveKey"))["World"], c.world);
    }
}

// Contrasts the two ways of reading: Load returns a record of its own, Override writes into the
// one it is given. The values 9 and 4 differ from the default 0, so each result shows where it
// came from.
TEST(SaveExtensionCalls, LoadGivesTheDefaultWithoutTextAndOverrideKeepsAbsentMembers) {
    engine::MemoryPrefStore store;
    engine::PrefStore* previous = engine::PrefStore::Current();
    engine::PrefStore::SetCurrent(&store);
    PlayerData fallback;
    fallback.World = 9;
    EXPECT_EQ(SaveExtension::Load("slot", fallback).World, 9);

    store.SetString("slot", R"({"LastWorld": 3})");
    // With a text present the fallback plays no part, not even for members the text lacks: World
    // comes out as 0, not 9.
    PlayerData loaded = SaveExtension::Load("slot", fallback);
    EXPECT_EQ(loaded.LastWorld, 3);
    EXPECT_EQ(loaded.World, 0);  // a new object, not the default one

    PlayerData existing;
    existing.World = 4;
    // The address check shows that the result is the caller's own object and not a copy. LastWorld
    // is taken from the text, while World, which the text lacks, keeps its 4.
    EXPECT_EQ(&SaveExtension::Override("slot", existing), &existing);
    EXPECT_EQ(existing.World, 4);
    EXPECT_EQ(existing.LastWorld, 3);

    // Save takes the record first and the key second, the reverse of Load and Override.
    SaveExtension::Save(existing, "other");
    EXPECT_EQ(nlohmann::json::parse(store.GetString("other"))["World"], 4);
    // The store is a local, so the previous one has to be current again before this scope ends.
    // The test uses only EXPECTs, which do not return early, so a failed check still reaches this
    // line.
    engine::PrefStore::SetCurrent(previous);
}

}  // namespace
