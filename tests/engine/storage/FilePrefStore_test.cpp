/*
 * Runs the preference store against a real temporary folder and checks both what it answers and
 * which bytes end up on disk. A second store opened on the same folder plays the part of the next
 * start of the program. LogCapture collects what is logged while it is in scope, so a test can
 * demand a particular report or silence. The recurring rule is that existing bytes are not lost: a
 * save replaces the file by renaming a temporary, and a file that can't be read is moved aside.
 * The later tests call WriteFileAtomic directly, then check how the data folder is chosen and
 * which store is current.
 */
#include "engine/storage/FilePrefStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/MemoryPrefStore.h"

namespace fs = std::filesystem;

namespace {

class FilePrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running in parallel out of each other's folders.
        dir = fs::temp_directory_path() /
              ("ostrel_prefs_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name. The folder is not
        // created here, so a test makes it or leaves that to the store.
        fs::remove_all(dir);
        prefs = (dir / "prefs.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Gives an empty string for a file that can't be opened, so comparing with non-empty text also
    // proves the file exists.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteRaw(const std::string& bytes) {
        fs::create_directories(dir);
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before a store opens it.
        std::ofstream(prefs, std::ios::binary) << bytes;
    }
    // rfind with position 0 matches only at the start of the name. The folder must exist, or
    // directory_iterator throws.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) out.push_back(e.path());
        return out;
    }

    fs::path dir;
    std::string prefs;
};

}  // namespace

TEST_F(FilePrefStoreTest, ValuesSurviveTheProcessAndTheFolderIsCreated) {
    {
        // Neither "nested" nor its parent exists yet, so the store has to create two levels.
        engine::FilePrefStore store((dir / "nested").string());
        EXPECT_FALSE(store.HasKey("saveKey"));
        EXPECT_EQ(store.GetString("saveKey", "none"), "none");
        store.SetString("saveKey", R"({"World": 1})");
        store.SetString("other", "x");
    }
    engine::FilePrefStore again((dir / "nested").string());
    EXPECT_TRUE(again.HasKey("saveKey"));
    EXPECT_EQ(again.GetString("saveKey"), R"({"World": 1})");
    EXPECT_EQ(again.GetString("other"), "x");
    EXPECT_TRUE(again.MovedAside().empty());
}

TEST_F(FilePrefStoreTest, WritesReplaceTheFileByRenameAndIgnoreAnUnfinishedWrite) {
    {
        engine::FilePrefStore store(dir.string());
        store.SetString("saveKey", "old");
    }
    // A hard link still sees the old bytes after a save: the file was replaced, not rewritten in place.
    fs::create_hard_link(prefs, dir / "witness");
    {
        engine::FilePrefStore store(dir.string());
        store.SetString("saveKey", "new");
        // Checked while the store is still alive, so the save is finished when SetString returns
        // and not left for the destructor.
        EXPECT_FALSE(fs::exists(engine::AtomicTempPath(prefs)));
    }
    EXPECT_NE(Read(dir / "witness").find("\"old\""), std::string::npos);
    EXPECT_NE(Read(prefs).find("\"new\""), std::string::npos);

    // A crash while writing leaves a torn temporary beside the last good file.
    std::ofstream(engine::AtomicTempPath(prefs)) << "{\"saveKey\": \"ne";
    // Starts after the torn temporary is planted: opening the store must remove it without logging
    // anything.
    engine::LogCapture log;
    engine::FilePrefStore store(dir.string());
    EXPECT_EQ(store.GetString("saveKey"), "new");
    EXPECT_FALSE(fs::exists(engine::AtomicTempPath(prefs)));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilePrefStoreTest, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        std::string bytes;
        const char* reason;
    };
    // One row per way of being unreadable, with the words the log must contain. The value in the
    // last row is 4194305 bytes long, one more than 4 MiB, so it is over the limit even before its
    // key and quotes.
    const Case cases[] = {
        {"{\"saveKey\": \"{\\\"World\\\": 3", "it is not valid JSON"},  // torn
        {"\x89PNG garbage \x01\x02", "it is not valid JSON"},
        {"", "it is not valid JSON"},
        {"[\"saveKey\"]", "it is not a JSON object"},
        {"{\"saveKey\": 5}", "the value of \"saveKey\" is not a string"},
        {"{\"saveKey\": \"x\", \"n\": 1e400}", "it holds a number out of the range"},
        // Well-formed, but larger than preferences ever are: not read at all.
        {"{\"saveKey\": \"" + std::string((4u << 20) + 1, 'a') + "\"}", "more than the 4 MiB"},
    };
    for (const Case& c : cases) {
        // Keeps failure messages short, since the last case is over 4 MiB.
        const std::string shown = c.bytes.substr(0, 40);
        // Without this the files set aside by earlier cases would add to the count of one expected
        // below.
        fs::remove_all(dir);
        WriteRaw(c.bytes);
        engine::LogCapture log;
        engine::FilePrefStore store(dir.string());
        EXPECT_FALSE(store.HasKey("saveKey")) << shown;
        auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u) << shown;
        // A plain comparison inside EXPECT_TRUE, because EXPECT_EQ would print both contents on
        // failure.
        EXPECT_TRUE(Read(aside[0]) == c.bytes) << shown;  // the player's bytes are kept
        EXPECT_EQ(store.MovedAside(), aside[0].string());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        // The single log line has to name the original path, the place the file was moved to, and
        // the reason.
        for (const std::string& said : {prefs, aside[0].string(), std::string(c.reason)})
            EXPECT_NE(log.Lines()[0].text.find(said), std::string::npos) << log.Lines()[0].text;
        // And the game goes on saving.
        store.SetString("saveKey", "fresh");
        // A separate store reads this from disk, so it shows that the value was written and not
        // just held in memory.
        EXPECT_EQ(engine::FilePrefStore(dir.string()).GetString("saveKey"), "fresh");
    }
}

TEST_F(FilePrefStoreTest, AFolderInPlaceOfTheFileIsNamedAndKeptAside) {
    // The child shows that the folder is moved with its contents rather than emptied or deleted.
    fs::create_directories(fs::path(prefs) / "inside");
    engine::LogCapture log;
    engine::FilePrefStore store(dir.string());
    auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("it is a folder, not a file"), std::string::npos) << log.Lines()[0].text;
    store.SetString("saveKey", "fresh");
    EXPECT_EQ(engine::FilePrefStore(dir.string()).GetString("saveKey"), "fresh");
}

TEST_F(FilePrefStoreTest, AFileThatCannotBeMovedAsideIsNeverOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    // Mode 0500 lets the owner list the folder but not add or rename entries, so the bad file
    // can't be moved aside. The mode goes back to 0700 at the end, or TearDown could not delete
    // the contents.
    WriteRaw("not json");
    ::chmod(dir.c_str(), 0500);
    {
        engine::LogCapture log;
        engine::FilePrefStore store(dir.string());
        // The store falls back to memory, so the SetString below works for this session but can't
        // replace the file it failed to read.
        EXPECT_FALSE(store.WritesToDisk());
        store.SetString("saveKey", "in memory");
        EXPECT_EQ(store.GetString("saveKey"), "in memory");
        EXPECT_TRUE(log.Contains("could not be moved aside"));
    }
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(Read(prefs), "not json");
}

TEST_F(FilePrefStoreTest, AFailedSaveIsWrittenByTheNextSetEvenOfTheSameValue) {
    engine::FilePrefStore store(dir.string());
    store.SetString("saveKey", "first");
    // A folder where the temporary goes makes the next write fail.
    fs::create_directories(fs::path(engine::AtomicTempPath(prefs)) / "block");
    {
        engine::LogCapture log;
        store.SetString("saveKey", "second");
        EXPECT_TRUE(log.Contains("Could not save preferences"));
    }
    EXPECT_EQ(engine::FilePrefStore(dir.string()).GetString("saveKey"), "first");  // the old file is whole
    fs::remove_all(engine::AtomicTempPath(prefs));
    // The same value as in the failed call. A store that skipped the write because the value
    // looked unchanged would leave "first" on disk.
    store.SetString("saveKey", "second");
    EXPECT_EQ(engine::FilePrefStore(dir.string()).GetString("saveKey"), "second");
}

TEST_F(FilePrefStoreTest, BytesThatAreNotUtf8AreStoredAsReplacementCharacters) {
    engine::LogCapture log;
    engine::FilePrefStore store(dir.string());
    // The byte 0xFF can't occur in UTF-8; it is replaced by U+FFFD, which is EF BF BD in UTF-8.
    store.SetString("name", "ok \xff");
    EXPECT_TRUE(log.Contains("is not UTF-8 text"));
    EXPECT_EQ(store.GetString("name"), "ok \xEF\xBF\xBD");
    EXPECT_EQ(engine::FilePrefStore(dir.string()).GetString("name"), "ok \xEF\xBF\xBD");  // memory and file agree
}

// Each way a write can fail leaves the old file as it was and no temporary behind.
TEST_F(FilePrefStoreTest, AtomicWriteFailuresLeaveTheOldFile) {
    struct Case {
        const char* what;
        // Called after the folder has been emptied, so each case starts from nothing but what it
        // builds.
        std::function<fs::path()> arrange;  // returns the path to write
        const char* error;
    } cases[] = {
        {"missing folder", [&] { return dir / "nowhere" / "file"; }, "cannot create"},
        {"temporary blocked", [&] {
             // Must be the name AtomicTempPath gives for "file", or nothing blocks the write. The
             // child keeps the folder from being removed as an empty one.
             fs::create_directories(dir / "file.tmp" / "x");
             std::ofstream(dir / "file") << "old";
             return dir / "file";
         }, "cannot create"},
        {"target is a folder", [&] {
             // A file can't be renamed onto a folder, so this fails after the temporary has been
             // written, and the temporary must then be cleaned up.
             fs::create_directories(dir / "file" / "x");
             return dir / "file";
         }, "cannot rename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::path target = c.arrange();
        // True only for the blocked temporary, the one case that has an old file to preserve.
        bool wasFile = fs::is_regular_file(target);
        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomic(target.string(), "new", &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (wasFile) {
            EXPECT_EQ(Read(target), "old");
        }
        fs::path temp = engine::AtomicTempPath(target.string());
        EXPECT_TRUE(!fs::exists(temp) || fs::is_directory(temp));  // only the blocking folder, if any
    }
}

TEST(DataDirectory, FlagThenXdgThenHome) {
    // Copied into strings because setenv may invalidate what getenv returned. The checks below are
    // EXPECT, not ASSERT, so a failure still reaches the lines that restore the environment.
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(engine::ResolveDataDirectory("/given"), "/given");
    EXPECT_EQ(engine::ResolveDataDirectory(""), "/xdg/ostrel");
    // A relative XDG_DATA_HOME is treated as if it were unset, and the path under HOME is used.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(engine::ResolveDataDirectory(""), "/home/p/.local/share/ostrel");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::ResolveDataDirectory(""), "/home/p/.local/share/ostrel");
    // If it was unset before, the unsetenv above has already put that back.
    if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(MemoryPrefStore, IsTheCurrentStoreWhileItLives) {
    {
        engine::MemoryPrefStore store;
        // ASSERT, because the next line calls through this pointer.
        ASSERT_EQ(engine::PrefStore::Current(), &store);
        engine::PrefStore::Current()->SetString("k", "v");
        EXPECT_TRUE(store.HasKey("k"));
        EXPECT_EQ(store.GetString("k"), "v");
    }
    // The destructor takes the store out of Current, so no pointer to a dead store remains.
    EXPECT_EQ(engine::PrefStore::Current(), nullptr);
}
