/*
 * Checks how JSON content becomes linked, typed objects: texts are added one by one or read from a
 * folder, references between them are resolved, and problems are collected as errors with a file,
 * a place and a message. Adding has to come before resolving, because a reference may name an
 * asset that arrives later; loading a folder does both in one call. The tests register the content
 * types first, since the type name in each text is looked up among them. Cases without a folder
 * pass a dummy root and feed text directly, while the folder cases build a temporary tree and
 * remove it at the end.
 */
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestTypes.h"
#include "engine/core/Log.h"
#include "support/ContentErrors.h"

using namespace assets_test;

namespace {

using testing_support::ErrorsOf;

}  // namespace

TEST(Assets, ReferencesResolveInAnyOrderAndInCycles) {
    RegisterTypes();
    engine::Assets assets("unused");
    // Each stage points at the other, and the creature points back at a stage.
    assets.AddText("stages/a", R"({"type": "Stage", "Number": 0, "NextStage": "stages/b", "Omnivore": "creatures/c"})");
    // Stage a was added before b existed and b points back to a, so neither order of adding would
    // satisfy both. The pointers can be filled in only once the texts are there, which is what
    // Resolve does.
    assets.AddText("stages/b", R"({"type": "Stage", "Number": 1, "NextStage": "stages/a"})");
    assets.AddText("creatures/c", R"({"type": "Creature", "Speed": 2.5, "Home": "stages/b", "Tint": "#ff8000"})");
    ASSERT_TRUE(assets.Resolve()) << ErrorsOf(assets);

    Stage* a = assets.Find<Stage>("stages/a");
    Stage* b = assets.Find<Stage>("stages/b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->NextStage, b);
    EXPECT_EQ(b->NextStage, a);
    EXPECT_EQ(a->Omnivore->Home, b);
    EXPECT_EQ(a->Omnivore->Id(), "creatures/c");
    // The green byte of the colour is hex 80, which is 128, and channels are stored as fractions
    // of 255, so y is about 0.502.
    EXPECT_FLOAT_EQ(a->Omnivore->Tint.y, 128.0f / 255.0f);
    EXPECT_EQ(assets.Find<Creature>("stages/a"), nullptr);  // wrong class reads as absent
}

TEST(Assets, ContentFolderLoadsByIdAndByResourcePath) {
    RegisterTypes();
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    fs::path root = fs::temp_directory_path() / ("ostrel_assets_" + std::to_string(::getpid()));
    // A run that was cut short may have left files under a reused process id, and these would
    // upset the exact count below.
    fs::remove_all(root);
    // Parent folders are made on demand. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before the loader reads it.
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    // The second stage is written first, so the order checked further down cannot come from the
    // order of writing.
    write("stages/meadow_1.json", R"({"type": "Stage", "Number": 1})");
    write("stages/meadow_0.json", R"({"type": "Stage", "Number": 0, "NextStage": "stages/meadow_1"})");
    write("stages/notes.txt", "not content");
    write("creatures/fox.json", R"({"type": "Creature"})");
    write("stages_extra/x.json", R"({"type": "Stage", "Number": 9})");
    write("templates/ui/healthbar.json", R"({"type": "Template", "components": [{"type": "Health"}]})");
    // A file linked in from elsewhere takes its id from where the link stands.
    const fs::path shared = root.string() + "_shared.json";
    // The target lies next to the root, not in it, so the walk meets it only through the link. It
    // also survives the removal of the root and needs its own removal at the end.
    std::ofstream(shared) << R"({"type": "Creature"})";
    fs::create_symlink(shared, root / "creatures" / "wolf.json");

    engine::Assets assets(root.string());
    ASSERT_TRUE(assets.LoadContent()) << ErrorsOf(assets);
    // Two stages, the fox, the linked wolf, the extra stage and the template make 6. The text file
    // is passed over without an error.
    EXPECT_EQ(assets.Count(), 6u);
    EXPECT_NE(assets.Find<Creature>("creatures/wolf"), nullptr);
    // The resource path is mapped to the folder "stages" before the search, so the capital letter
    // does not matter here.
    auto stages = assets.LoadAll<Stage>("Stages");
    ASSERT_EQ(stages.size(), 2u);  // not stages_extra, not the creature
    // Results come back in order of id, which lets callers rely on meadow_0 being in front of
    // meadow_1.
    EXPECT_EQ(stages[0]->Id(), "stages/meadow_0");
    EXPECT_EQ(stages[0]->NextStage, stages[1]);
    auto* bar = assets.Load<engine::Template>("Prefabs/UI/Healthbar");
    ASSERT_NE(bar, nullptr);
    // The template text gives no name, so the last part of its id, "templates/ui/healthbar",
    // serves as one.
    EXPECT_EQ(bar->Name(), "healthbar");
    EXPECT_EQ(engine::ResourceId("Pooling"), "pools");
    fs::remove_all(root);
    fs::remove(shared);

    // The root has just been deleted, so nothing below it can exist. A missing folder has to end
    // in one error and a false result, not in an empty but successful load.
    engine::Assets missing((root / "nowhere").string());
    EXPECT_FALSE(missing.LoadContent());
    ASSERT_EQ(missing.Errors().size(), 1u);
    EXPECT_NE(missing.Errors()[0].Text().find("does not exist"), std::string::npos);
}

// What looks like content but cannot be read as it is named with its path,
// and the good files around it still load.
TEST(Assets, ContentFolderProblemsAreReportedWithTheirPaths) {
    RegisterTypes();
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("ostrel_assets_odd_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // This makes a folder, not a file, although its name ends like a content file.
    fs::create_directories(root / "stages" / "meadow.json");
    fs::create_directories(root / "creatures");
    fs::create_directories(root / "more");
    std::ofstream(root / "creatures" / "fox.json") << R"({"type": "Creature"})";
    std::ofstream(root / "more" / "bear.json") << R"({"type": "Creature"})";
    // The target is never created. Making a link does not need its target to exist, so this
    // succeeds and leaves a link to nothing.
    fs::create_symlink(root / "creatures" / "gone.json", root / "creatures" / "dangling.json");
    // These two relative links point at each other, so following either goes a, b, a and so on
    // without reaching a file. Both are expected to be reported, each under its own path.
    fs::create_symlink("b.json", root / "creatures" / "a.json");
    fs::create_symlink("a.json", root / "creatures" / "b.json");
    fs::create_symlink(root, root / "creatures" / "back");  // a folder link into its own walk
    fs::create_symlink(root / "more", root / "linked");     // a folder link elsewhere is followed

    engine::Assets assets(root.string());
    EXPECT_FALSE(assets.LoadContent());
    struct Case {
        fs::path path;
        const char* message;
    };
    // Errors are compared by index, so these rows must stay in the order in which the loader
    // reports them, which here is the order of the paths. A new case has to be inserted at its
    // sorted place, and the fixed index 3 used below must then still mean the dangling link.
    const Case cases[] = {
        {root / "creatures" / "a.json", "the link loops"},
        {root / "creatures" / "b.json", "the link loops"},
        {root / "creatures" / "back", "a link loop"},
        {root / "creatures" / "dangling.json", "the link leads nowhere (its target "},
        {root / "stages" / "meadow.json", "a folder named like a content file"},
    };
    // This must stop the test on a mismatch, because the loop indexes the error list by the number
    // of cases.
    ASSERT_EQ(assets.Errors().size(), std::size(cases)) << ErrorsOf(assets);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(assets.Errors()[i].file, cases[i].path.string()) << ErrorsOf(assets);
        EXPECT_NE(assets.Errors()[i].message.find(cases[i].message), std::string::npos) << ErrorsOf(assets);
    }
    EXPECT_NE(assets.Errors()[3].message.find((root / "creatures" / "gone.json").string()), std::string::npos);
    EXPECT_NE(assets.Find<Creature>("creatures/fox"), nullptr);
    // The bear is reached by two routes and gets one id for each, so "linked/bear" and "more/bear"
    // both exist. A link to a folder counts as a loop only when it leads back into the walk.
    EXPECT_NE(assets.Find<Creature>("linked/bear"), nullptr);
    EXPECT_NE(assets.Find<Creature>("more/bear"), nullptr);

    // A file named as the content folder.
    engine::Assets file((root / "creatures" / "fox.json").string());
    EXPECT_FALSE(file.LoadContent());
    ASSERT_EQ(file.Errors().size(), 1u);
    EXPECT_NE(file.Errors()[0].Text().find("fox.json: this is a file, not a folder"), std::string::npos)
        << file.Errors()[0].Text();
    fs::remove_all(root);
}

// Each broken snippet gives one error naming the file, the place and what was expected.
TEST(Assets, ContentErrorsNameFileLocationAndExpectation) {
    RegisterTypes();
    // Each row holds one mistake, the place expected in the report and a part of the message. A
    // parse failure is placed by line and column: in the first row the closing brace after the
    // stray comma is character 31. Later failures are placed by a path into the JSON, such as
    // /PointsData/0/Objects/0. Number rows test two limits: 1e39 fits a double but not a float,
    // whose largest value is about 3.4e38, so the field refuses it, while 1e400 overflows a double
    // and is refused by the parser, with no location.
    struct Case {
        const char* text;
        const char* location;
        const char* message;
    } cases[] = {
        {R"({"type": "Stage", "Number": 1,})", "line 1, column 31", "malformed JSON"},
        {R"([1, 2])", "/type", "expected an object whose \"type\""},
        {R"({"type": "Stadium"})", "/type", "unknown asset type \"Stadium\" (known types: Creature, "},
        {R"({"type": "Stage", "Numbr": 1})", "/Numbr", "unknown field \"Numbr\" (fields: NextStage, Number"},
        {R"({"type": "Stage", "Number": "one"})", "/Number", "expected a 32-bit integer, got \"one\""},
        {R"({"type": "Stage", "Number": 1.5})", "/Number", "expected a 32-bit integer, got the number 1.5"},
        {R"({"type": "Creature", "Speed": true})", "/Speed", "expected a number, got true"},
        {R"({"type": "Creature", "Tint": [1, 2]})", "/Tint", "expected a colour"},
        {R"({"type": "Creature", "Diet": "Vegan"})", "/Diet", "expected one of Omnivore, Herbivorous, Carnivorous"},
        {R"({"type": "Stage", "NextStage": "stages/none"})", "/NextStage", "no asset has the id \"stages/none\""},
        {R"({"type": "Stage", "NextStage": "creatures/ok"})", "/NextStage", "\"creatures/ok\" is a Creature, expected a Stage"},
        {R"({"type": "Stage", "PointsData": [{"Type": "Herbivorous", "Objects": [3]}]})", "/PointsData/0/Objects/0",
         "expected the id of a Template or null, got the integer 3"},
        {R"({"type": "Template", "components": [{"type": "Healthh"}]})", "/components/0/type",
         "unknown component type \"Healthh\""},
        {R"({"type": "Template", "components": [{"type": "Health", "maxHealht": 3}]})", "/components/0/maxHealht",
         "unknown field \"maxHealht\" of Health"},
        {R"({"type": "Template", "children": [{"name": "A", "components": [{"type": "Follower", "target": "B"}]}]})",
         "/children/0/components/0/target", "no node \"B\" in the template"},
        {R"({"type": "Template", "components": [{"type": "Follower", "health": {"path": "", "type": "Health"}}]})",
         "/components/0/health", "the template root has no Health that this field accepts"},
        {R"({"type": "Template", "position": [1, 2]})", "/position", "expected an array of 3 numbers"},
        {R"({"type": "Template", "scale": [1e300, 1, 1]})", "/scale", "expected a number or an array of 3 numbers"},
        {R"({"type": "Creature", "Speed": 1e39})", "/Speed", "expected a number, got the number 1e+39"},
        {R"({"type": "Creature", "Speed": 1e400})", "", "malformed JSON: number overflow parsing '1e400'"},
        {R"({"type": "Template", "colour": 1})", "/colour", "unknown member \"colour\" of a node"},
        {R"({"type": "Template", "base": "creatures/ok"})", "/base", "is a Creature, expected a Template"},
        {R"({"type": "Stage", "PointsData": [{"Typ": "Food"}]})", "/PointsData/0/Typ",
         "unknown field \"Typ\" (fields: Objects, Type)"},
    };
    for (const Case& c : cases) {
        engine::Assets assets("unused");
        // A valid creature is present in each round, so the rows that point a Stage or Template
        // field at it fail for the wrong type and not for a missing id.
        assets.AddText("creatures/ok", R"({"type": "Creature"})");
        assets.AddText("broken/file", c.text, "content/broken/file.json");
        // Resolve stands first in the condition so that it runs before the errors are read. The
        // check passes if either the result or the list shows a failure.
        EXPECT_FALSE(assets.Resolve() && assets.Errors().empty()) << c.text;
        // Exactly one error is wanted: a mistake must not set off follow-up errors that would bury
        // the real cause.
        ASSERT_EQ(assets.Errors().size(), 1u) << c.text << "\n" << ErrorsOf(assets);
        const engine::ContentError& e = assets.Errors()[0];
        // The error carries the file name given as the third argument, not the id "broken/file".
        EXPECT_EQ(e.file, "content/broken/file.json") << c.text;
        EXPECT_EQ(e.location, c.location) << c.text;
        EXPECT_NE(e.message.find(c.message), std::string::npos) << c.text << "\n  got: " << e.message;
    }
}

TEST(Assets, EveryErrorIsReportedAndDuplicatesAndBaseCyclesAreCaught) {
    RegisterTypes();
    engine::Assets assets("unused");
    // Two fields are wrong in one asset. Both must be reported, so reading goes on after the first
    // bad field.
    assets.AddText("stages/a", R"({"type": "Stage", "Number": "x", "NextStage": 4})");
    // The same id comes from a second text, which is an error even though this text is valid by
    // itself.
    assets.AddText("stages/a", R"({"type": "Stage"})", "other/stages/a.json");
    // The two templates name each other as base. The chain is expected to be reported with its
    // start repeated at the end, so the whole loop can be read from the message.
    assets.AddText("t/one", R"({"type": "Template", "base": "t/two"})");
    assets.AddText("t/two", R"({"type": "Template", "base": "t/one"})");
    EXPECT_FALSE(assets.Resolve());
    std::string all = ErrorsOf(assets);
    EXPECT_NE(all.find("/Number"), std::string::npos) << all;
    EXPECT_NE(all.find("/NextStage"), std::string::npos) << all;
    EXPECT_NE(all.find("duplicate id \"stages/a\""), std::string::npos) << all;
    EXPECT_NE(all.find("a cycle of template bases: t/one -> t/two -> t/one"), std::string::npos) << all;
    // The asset can still be found although it has errors, and the field given the number 4 holds
    // null. Code that looks up assets after a failed Resolve must expect such gaps.
    EXPECT_EQ(assets.Find<Stage>("stages/a")->NextStage, nullptr);
}

TEST(Assets, ReportNamesEveryErrorAndGivesTheExitCode) {
    RegisterTypes();
    engine::Assets clean("unused");
    clean.AddText("stages/a", R"({"type": "Stage"})");
    clean.Resolve();
    // The capture starts after Resolve, so it covers just what the report itself logs.
    engine::LogCapture log;
    EXPECT_EQ(engine::ReportContent(clean), 0);

    engine::Assets broken("unused");
    broken.AddText("stages/a", R"({"type": "Stage", "Number": "x"})", "content/stages/a.json");
    broken.AddText("stages/b", R"({"type": "Stage", "Numbr": 1})", "content/stages/b.json");
    broken.Resolve();
    // Drops the lines of the first report, so the checks below can match only the second one.
    log.Clear();
    // The result is an exit code and not a count: two errors still give 1, and the number appears
    // in the log text instead.
    EXPECT_EQ(engine::ReportContent(broken), 1);
    EXPECT_TRUE(log.Contains("content/stages/a.json: /Number: expected a 32-bit integer"));
    EXPECT_TRUE(log.Contains("content/stages/b.json: /Numbr: unknown field"));
    EXPECT_TRUE(log.Contains("2 content error(s)"));
}

// Text nested far deeper than any content needs is refused at once: nothing
// that walks content recursively gets to see it.
TEST(Assets, DeeplyNestedTextIsRefusedWithoutACrash) {
    RegisterTypes();
    const int levels = 100000;
    // The brackets are balanced, so the text is well-formed JSON and its depth is the only reason
    // to refuse it. At 100000 levels, a walk that calls itself once per level could exhaust the
    // stack.
    std::string deep = std::string(levels, '[') + std::string(levels, ']');
    struct Case {
        std::string text;
        const char* prefix;  // of the reported location
    } cases[] = {
        {R"({"type": "Stage", "Number": )" + deep + "}", "/Number/0/0/0/0"},
        {R"({"type": "Template", "components": [{"type": "Follower", "waypoints": )" + deep + "}]}",
         "/components/0/waypoints/0/0/0"},
        {deep, "/0/0/0"},
    };
    // The nesting starts at a number field, in a component's list and at the root of the text, so
    // the limit has to hold wherever the depth begins.
    for (const Case& c : cases) {
        engine::Assets assets("unused");
        assets.AddText("deep/file", c.text, "deep.json");
        EXPECT_FALSE(assets.Resolve() && assets.Errors().empty());
        ASSERT_EQ(assets.Errors().size(), 1u) << ErrorsOf(assets);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The full location may be long, one "/0" per level, which is why the failure text
        // shows just its first 40 characters.
        EXPECT_EQ(assets.Errors()[0].location.rfind(c.prefix, 0), 0u) << assets.Errors()[0].location.substr(0, 40);
        EXPECT_NE(assets.Errors()[0].message.find("nested more than 128 levels deep"), std::string::npos);
        // Refused text must leave no asset behind, not even a partly filled one.
        EXPECT_EQ(assets.Find("deep/file"), nullptr);
    }
}

TEST(Assets, ResourcePathsMapToContentFolders) {
    RegisterTypes();
    // A mapped prefix is replaced by its folder and the rest is put in lower case:
    // "Prefabs/UI/Level" becomes "templates/ui/level". A path without a mapped prefix keeps its
    // capitals, as "StagesExtra" shows, and a slash at the end is dropped.
    struct Case {
        const char* path;
        const char* id;
    } cases[] = {
        {"Stages", "stages"},
        {"Stages/", "stages"},
        {"Pooling", "pools"},
        {"Prefabs/UI/Healthbar", "templates/ui/healthbar"},
        {"Prefabs/UI/Level", "templates/ui/level"},
        {"StagesExtra", "StagesExtra"},  // a prefix only counts up to a slash
        {"creatures/fox", "creatures/fox"},  // no mapped prefix: an id as it stands
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ResourceId(c.path), c.id) << c.path;

    // A prefix keeps its first folder.
    engine::LogCapture log;
    // Repeating a mapping with the same folder changes nothing and logs nothing, so several
    // callers may register it.
    engine::MapResourcePath("Stages", "stages");
    EXPECT_TRUE(log.Texts().empty());
    engine::MapResourcePath("Stages", "levels");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "Resource path 'Stages' already maps to folder 'stages'; it cannot also map to 'levels'"});
    // The refused mapping had no effect: the old folder still answers.
    EXPECT_EQ(engine::ResourceId("Stages/meadow_0"), "stages/meadow_0");
}
