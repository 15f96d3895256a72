// Where a binary looks for its content: beside itself, then in the
// installed tree above it, then in the working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/assets/ContentRoot.h"

namespace fs = std::filesystem;

namespace {

TEST(ContentRoot, BesideTheBinaryThenInstalledTreeThenWorkingFolder) {
    // The process id keeps parallel runs apart, since each case deletes and rebuilds this tree.
    const fs::path prefix = fs::temp_directory_path() / ("ostrel_content_root_" + std::to_string(::getpid()));
    // Both candidates are derived from the binary's folder: "content" inside it, or
    // "share/ostrel/content" beside it under the same prefix.
    const fs::path bin = prefix / "bin", beside = bin / "content", installed = prefix / "share/ostrel/content";
    struct Case {
        const char* name;
        std::vector<fs::path> folders;
        std::string found;
    } cases[] = {
        {"installed tree", {installed}, installed.string()},
        {"a folder beside the binary wins over the installed tree", {beside, installed}, beside.string()},
        {"neither: the working folder", {}, "content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one tree, so a folder left by the case before would win the search and hide
        // the result of this one.
        fs::remove_all(prefix);
        fs::create_directories(bin);
        for (const fs::path& folder : c.folders) fs::create_directories(folder);
        // With neither folder present the answer is the relative path "content", which depends on
        // the working folder of whoever opens it.
        EXPECT_EQ(engine::FindContentRoot(bin), c.found);
    }
    fs::remove_all(prefix);
}

TEST(ContentRoot, ABinaryOfTheBuildTreeFindsTheLinkedSourceContent) {
    const fs::path found = engine::FindContentRoot(engine::BinaryDir());
    // Both sides are made canonical because the path found may run through a link and would differ
    // as text. canonical throws if a path does not exist, so a missing folder fails the test as
    // well.
    EXPECT_EQ(fs::canonical(found), fs::canonical(fs::path(OSTREL_SOURCE_DIR) / "content"));
}

}  // namespace
