// The include rules hold for the source tree, and the check finds each way
// of breaking them in a small tree made for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "IncludeOrder.h"

namespace fs = std::filesystem;

namespace {

// Puts one fault on each line, so a failed check shows every place to mend at once.
std::string Listing(const std::vector<IncludeFault>& faults) {
    std::ostringstream out;
    for (const IncludeFault& f : faults) out << f.where << ": " << f.message << "\n";
    return out.str();
}

TEST(IncludeOrder, SourceTreeIncludesOnlyDownward) {
    // `OSTREL_SOURCE_DIR` must be defined by the build as the root that holds engine/, game/ and
    // tests/.
    const std::vector<IncludeFault> faults = CheckIncludes(OSTREL_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << Listing(faults);
}

TEST(IncludeOrder, SourceTreeListsEveryLayerInOrder) {
    const std::vector<std::string> engine = ReadLayerOrder(fs::path(OSTREL_SOURCE_DIR) / "engine/README.md");
    // Fatal, because `front()` and `back()` on an empty vector are undefined.
    ASSERT_FALSE(engine.empty());
    // Fixes only the two ends of the list, so folders between them can be added or moved without
    // touching this test.
    EXPECT_EQ(engine.front(), "core");
    EXPECT_EQ(engine.back(), "app");
    const std::vector<std::string> game = ReadLayerOrder(fs::path(OSTREL_SOURCE_DIR) / "game/README.md");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(game.front(), "framework");
    EXPECT_EQ(game.back(), "app");
}

// A tree of a few files: the readmes give the order, each case adds the
// files that break (or keep) a rule.
class SmallTree : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's trees.
    fs::path root = fs::temp_directory_path() / ("ostrel_include_order_" + std::to_string(::getpid()));

    SmallTree() {
        // Clears what an earlier process with the same id may have left behind when it ended
        // before its destructor ran.
        fs::remove_all(root);
        // The heading line and the text after each name show that the reader skips what is not
        // part of an item; the game's list below has bare names.
        Write("engine/README.md", "Modules, bottom first:\n\n1. `core` - basics\n2. `render` - drawing\n3. `ui` - controls\n");
        Write("game/README.md", "1. `framework`\n2. `data`\n3. `app`\n");
        // All listed folders exist from the start, though still empty, so the base tree alone has
        // no faults.
        for (const char* dir : {"engine/core", "engine/render", "engine/ui", "game/framework", "game/data", "game/app"})
            fs::create_directories(root / dir);
    }
    ~SmallTree() override { fs::remove_all(root); }

    void Write(const std::string& path, const std::string& text) {
        // An ofstream does not create folders, so the parents have to exist before the file is
        // opened.
        fs::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // `CheckIncludes` reads it. An existing file is replaced, which lets a case swap out a
        // README.
        std::ofstream(root / path) << text;
    }
};

TEST_F(SmallTree, IncludesDownwardWithinAndAcrossLayersPass) {
    Write("engine/core/Log.h", "#pragma once\n");
    Write("engine/render/Mesh.h", "#include \"engine/core/Log.h\"\n#include <vector>\n");
    // "engine/ui/Canvas.h" is never written: targets are judged by their path and need not exist.
    // This line also covers an include within the same folder.
    Write("engine/ui/Canvas.cpp", "#include \"engine/ui/Canvas.h\"\n#include \"engine/render/Mesh.h\"\n");
    Write("game/data/Record.h", "#include \"game/framework/State.h\"\n#include \"engine/ui/Canvas.h\"\n");
    Write("game/app/main.cpp", "#include \"game/data/Record.h\"\n");
    // Covers a shared header that is followed and found not to reach the game.
    Write("tests/engine/ui/canvas_test.cpp", "#include \"engine/ui/Canvas.h\"\n#include \"support/Plain.h\"\n");
    Write("tests/support/Plain.h", "#include \"engine/core/Log.h\"\n");
    EXPECT_TRUE(CheckIncludes(root).empty()) << Listing(CheckIncludes(root));
}

// One case: files added to the base tree, and the single fault they must cause. `where` is
// compared in full, `message` only as a part of the real one.
struct BrokenRule {
    const char* name;
    std::map<std::string, std::string> files;
    std::string where;    // the fault's place
    std::string message;  // a part of its message
};

// GoogleTest finds this through argument lookup and prints the case name instead of a dump of the
// struct.
void PrintTo(const BrokenRule& rule, std::ostream* out) { *out << rule.name; }

// Each parameter gets a new fixture object and so a freshly written tree; no case sees another's
// files.
class BrokenRules : public SmallTree, public ::testing::WithParamInterface<BrokenRule> {};

TEST_P(BrokenRules, AreReportedWithFileLineAndReason) {
    for (const auto& [path, text] : GetParam().files) Write(path, text);
    const std::vector<IncludeFault> faults = CheckIncludes(root);
    // Exactly one fault, so a case also fails when its break sets off a second report. It is fatal
    // because `faults[0]` is read next.
    ASSERT_EQ(faults.size(), 1u) << Listing(faults);
    EXPECT_EQ(faults[0].where, GetParam().where);
    EXPECT_NE(faults[0].message.find(GetParam().message), std::string::npos) << faults[0].message;
}

// Some cases depend on what is not reported. "EngineFolderMissingFromOrder" includes core from an
// unlisted folder, and only the folder is named, not the include. "OrderWithoutANumberedList"
// overwrites the game's README while its three folders exist, and the early return keeps that to
// one fault. The lambda turns `name` into the test's name, so names must be unique and hold no
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    IncludeOrder, BrokenRules,
    ::testing::Values(
        BrokenRule{"EngineModuleIncludesOneAbove",
                   {{"engine/render/Renderer.cpp", "#include <cmath>\n\n#include \"engine/ui/DrawList.h\"\n"}},
                   "engine/render/Renderer.cpp:3",
                   "includes engine/ui/DrawList.h: ui sits above render in engine/README.md"},
        BrokenRule{"AngleBracketsAndSpacesCountToo",
                   {{"engine/core/Time.h", "#  include <engine/render/Mesh.h>\n"}},
                   "engine/core/Time.h:1",
                   "render sits above core"},
        BrokenRule{"EngineIncludesGame",
                   {{"engine/ui/Canvas.h", "#include \"game/data/Record.h\"\n"}},
                   "engine/ui/Canvas.h:1",
                   "the engine never includes the game"},
        BrokenRule{"EngineFolderMissingFromOrder",
                   {{"engine/audio/Mixer.h", "#include \"engine/core/Log.h\"\n"}},
                   "engine/audio",
                   "is not in the order of engine/README.md"},
        BrokenRule{"IncludeOfAFolderMissingFromOrder",
                   {{"engine/ui/Canvas.h", "#include \"engine/audio/Mixer.h\"\n"}},
                   "engine/ui/Canvas.h:1",
                   "engine/audio is not in the order of engine/README.md"},
        BrokenRule{"GameFolderIncludesOneAbove",
                   {{"game/framework/State.cpp", "#include \"game/data/Record.h\"\n"}},
                   "game/framework/State.cpp:1",
                   "data sits above framework in game/README.md"},
        BrokenRule{"EngineTestIncludesGame",
                   {{"tests/engine/ui/canvas_test.cpp", "#include \"game/app/Demo.h\"\n"}},
                   "tests/engine/ui/canvas_test.cpp:1",
                   "engine tests do not use the game"},
        BrokenRule{"EngineTestReachesGameThroughSharedTestHeader",
                   {{"tests/engine/ui/canvas_test.cpp", "\n#include \"support/Scene.h\"\n"},
                    {"tests/support/Scene.h", "#include \"game/app/GameModule.h\"\n"}},
                   "tests/engine/ui/canvas_test.cpp:2",
                   "includes support/Scene.h, which includes game/app/GameModule.h"},
        BrokenRule{"OrderWithoutANumberedList",
                   {{"game/README.md", "framework, data, app\n"}},
                   "game/README.md",
                   "lists no folders in order"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
