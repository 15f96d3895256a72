#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/storage/FilePrefStore.h"
#include "game/data/ScriptableStage.h"
#include "support/PlayerScene.h"

using namespace Ostrel;
namespace fs = std::filesystem;

namespace {

// A data directory of its own, removed afterwards.
struct FreshDataDir {
    fs::path path = fs::temp_directory_path() /
                    ("ostrel-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    FreshDataDir() { fs::remove_all(path); }
    ~FreshDataDir() { fs::remove_all(path); }
    std::string Read(const char* file) const {
        std::ifstream in(path / file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

const std::vector<std::string> kRecordOrder = {
    "CurrentWorld", "CurrentStage",    "PlayerCreature",      "IsFirstLaunch",   "IsSkippingMenu",
    "IsHapticsEnabled", "World",        "LastWorld",           "LevelsTotal",     "PlaythroughCount",
    "mapTutorIsCompleted", "CurrentProgress", "MaximumProgress", "EvolutionSaveFiles", "EvolutionProgress"};
const std::vector<std::string> kSlotOrder = {"Progress", "Stage", "Creature", "UsedCreatures"};

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(SaveFile, GameSceneOnAFreshDataDirectoryWritesOneSaveKeyHoldingTheRecordInOrder) {
    FreshDataDir dir;
    engine::FilePrefStore store(dir.path.string());
    testing_support::PlayerScene game(&store);
    game.Start();
    EXPECT_TRUE(game.Player().IsFirstLaunch);  // nothing stored yet

    PlayerData& p = game.Player();
    p.IsFirstLaunch = false;
    p.CurrentStage = game.Asset<ScriptableStage>("stages/meadow_0");
    p.CurrentProgress = 17.5f;
    p.EvolutionSaveFiles = std::make_shared<std::vector<EvolutionSaveData>>(1);
    p.EvolutionProgress->push_back(game.Asset<ScriptableCreature>("creatures/mouse"));
    Bootstrap::SaveGame();

    nlohmann::ordered_json prefs = nlohmann::ordered_json::parse(dir.Read("prefs.json"));
    ASSERT_TRUE(prefs.is_object());
    ASSERT_EQ(Keys(prefs), std::vector<std::string>{"saveKey"});
    ASSERT_TRUE(prefs["saveKey"].is_string());
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(prefs["saveKey"].get<std::string>());
    EXPECT_EQ(Keys(record), kRecordOrder);
    EXPECT_EQ(Keys(record["EvolutionSaveFiles"][0]), kSlotOrder);
    EXPECT_EQ(record["IsFirstLaunch"], false);
    EXPECT_EQ(record["CurrentStage"], "stages/meadow_0");
    EXPECT_EQ(record["CurrentProgress"], 17.5);
    EXPECT_EQ(record["EvolutionProgress"], nlohmann::ordered_json::array({"creatures/mouse"}));
    EXPECT_TRUE(record["CurrentWorld"].is_null());

    // The next start of the game reads it back.
    game.Restart();
    EXPECT_FALSE(game.Player().IsFirstLaunch);
    EXPECT_EQ(game.Player().CurrentProgress, 17.5f);
}

}  // namespace
