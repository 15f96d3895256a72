/*
 * Runs the game scene over a preference store kept in a real directory, and reads the resulting
 * prefs.json with a plain JSON parser. A save is JSON inside JSON: the file is an object whose
 * "saveKey" value is a string, and that string must be parsed again to reach the record. Each test
 * makes the directory, then the store on it, then the game on the store, and calls Start before
 * SaveGame. One begins with no files, the other with a save that is cut off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/FilePrefStore.h"
#include "engine/storage/RecordJson.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "support/GameSceneRun.h"

using namespace Ostrel;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;  // a plain parser that keeps member order

namespace {

// A data directory of its own, removed afterwards.
struct FreshDataDir {
    // The test's name keeps the directories of different tests apart. GoogleTest knows the current
    // test only while one runs, so this type must be created inside a test body.
    fs::path path = fs::temp_directory_path() /
                    ("ostrel-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted earlier run may have left under the same name. It does not create the
    // directory; Write does that when needed.
    FreshDataDir() { fs::remove_all(path); }
    ~FreshDataDir() { fs::remove_all(path); }
    // A file that cannot be opened reads as an empty string, which Prefs then fails to parse with
    // an exception.
    std::string Read(const char* file) const {
        std::ifstream in(path / file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const char* file, const std::string& text) const {
        fs::create_directories(path);
        std::ofstream(path / file) << text;
    }
    Json Prefs() const { return Json::parse(Read("prefs.json")); }
};

// The expected order of members in the text. Keys returns names in stored order, so comparing the
// vectors catches a missing, an extra and a moved member alike.
const std::vector<std::string> kRecordOrder = {
    "CurrentWorld", "CurrentStage",    "PlayerCreature",      "IsFirstLaunch",   "IsSkippingMenu",
    "IsHapticsEnabled", "World",        "LastWorld",           "LevelsTotal",     "PlaythroughCount",
    "mapTutorIsCompleted", "CurrentProgress", "MaximumProgress", "EvolutionSaveFiles", "EvolutionProgress"};
const std::vector<std::string> kSlotOrder = {"Progress", "Stage", "Creature", "UsedCreatures"};

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(SaveFile, GameSceneOnAFreshDataDirectoryWritesOneSaveKeyHoldingTheRecordInOrder) {
    FreshDataDir dir;
    // Locals are destroyed in reverse order: the game goes before its store, and the directory is
    // removed last, when neither is in use.
    engine::FilePrefStore store(dir.path.string());
    testing_support::GameSceneRun game(store);
    engine::LogCapture log;
    game.Start();
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    EXPECT_FALSE(game.Player().IsFirstLaunch);  // over once the first world started

    PlayerData& p = game.Player();
    p.CurrentWorld = game.Asset<ScriptableTheme>("worlds/meadow");
    p.CurrentStage = game.Asset<ScriptableStage>("stages/meadow_0");
    p.IsFirstLaunch = false;
    p.CurrentProgress = 17.5f;
    p.MaximumProgress = 120.0f;
    // Slot 1 stays at its defaults, which is why its Stage is expected as null in the file.
    p.EvolutionSaveFiles = std::make_shared<std::vector<EvolutionSaveData>>(2);
    (*p.EvolutionSaveFiles)[0].Stage = p.CurrentStage;
    // Loading started the world's first stage as its omnivore, and listed it.
    EXPECT_EQ(*p.EvolutionProgress, CreatureList{game.Asset<ScriptableCreature>("creatures/mouse")});
    (*p.EvolutionSaveFiles)[0].UsedCreatures = p.EvolutionProgress;  // one list under both names
    Bootstrap::SaveGame();

    Json prefs = dir.Prefs();
    ASSERT_TRUE(prefs.is_object());
    ASSERT_EQ(Keys(prefs), std::vector<std::string>{"saveKey"});
    ASSERT_TRUE(prefs["saveKey"].is_string());
    // The value is a string, not a nested object, hence the second parse a few lines below.
    // Comparing it with ToJson first shows that the store hands the text through unchanged.
    std::string text = prefs["saveKey"].get<std::string>();
    EXPECT_EQ(text, engine::ToJson(p));
    Json record = Json::parse(text);
    EXPECT_EQ(Keys(record), kRecordOrder);
    ASSERT_EQ(record["EvolutionSaveFiles"].size(), 2u);
    for (const Json& slot : record["EvolutionSaveFiles"]) EXPECT_EQ(Keys(slot), kSlotOrder);
    EXPECT_EQ(record["CurrentWorld"], "worlds/meadow");
    EXPECT_EQ(record["CurrentStage"], "stages/meadow_0");
    // The test did not set this member; it comes from the start of the first stage, like the one
    // entry in EvolutionProgress.
    EXPECT_EQ(record["PlayerCreature"], "creatures/mouse");
    EXPECT_EQ(record["IsFirstLaunch"], false);
    EXPECT_EQ(record["IsHapticsEnabled"], true);
    EXPECT_EQ(record["World"], 0);
    EXPECT_EQ(record["CurrentProgress"], 17.5);
    EXPECT_EQ(record["EvolutionProgress"], Json::array({"creatures/mouse"}));
    EXPECT_EQ(record["EvolutionSaveFiles"][0]["UsedCreatures"], Json::array({"creatures/mouse"}));
    EXPECT_EQ(record["EvolutionSaveFiles"][1]["Stage"], nullptr);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    // The next start of the game, through the game's own restart, reads it back.
    game.Restart();
    // After the restart p refers to the previous run's record, so only its address is used. The
    // contents are compared through the text saved before.
    PlayerData& q = game.Player();
    EXPECT_NE(&q, &p);
    EXPECT_EQ(engine::ToJson(q), text);
    EXPECT_EQ(q.CurrentStage, game.Asset<ScriptableStage>("stages/meadow_0"));
    EXPECT_EQ(Keys(dir.Prefs()), std::vector<std::string>{"saveKey"});
}

// A damaged save in a sound prefs.json: the game still starts, the damaged
// text stays in the file under its own key, the error line names the file.
TEST(SaveFile, UnreadableSaveInThePrefsFileIsKeptThereAndTheGameStarts) {
    FreshDataDir dir;
    // The file itself is valid JSON; the damage is in the string. Unescaped, it reads {"World": 1,
    // "LastWo and breaks off in the middle of a name.
    dir.Write("prefs.json", R"({"saveKey": "{\"World\": 1, \"LastWo"})");
    engine::FilePrefStore store(dir.path.string());
    testing_support::GameSceneRun game(store);
    engine::LogCapture log;
    game.Start();
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    EXPECT_EQ(game.Player().World, 0);  // the defaults, not the damaged text's 1

    // Read before any SaveGame call, so the copy must already have reached the file during the
    // start.
    Json prefs = dir.Prefs();
    EXPECT_EQ(prefs["saveKey.unreadable"], R"({"World": 1, "LastWo)");
    // One single line has to meet all three conditions: error level, the store's path and the key
    // of the kept text.
    bool said = false;
    for (const auto& line : log.Lines())
        said |= line.level == engine::LogLevel::Error && line.text.find(store.Path()) != std::string::npos &&
                line.text.find("saveKey.unreadable") != std::string::npos;
    EXPECT_TRUE(said) << ::testing::PrintToString(log.Texts());

    // The save puts a complete record under "saveKey", and the second look at the file shows that
    // the kept text outlasts it.
    Bootstrap::SaveGame();
    prefs = dir.Prefs();
    EXPECT_EQ(Keys(Json::parse(prefs["saveKey"].get<std::string>())), kRecordOrder);
    EXPECT_EQ(prefs["saveKey.unreadable"], R"({"World": 1, "LastWo)");
}

}  // namespace
