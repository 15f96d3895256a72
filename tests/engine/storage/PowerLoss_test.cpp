// The atomic write on a disk that forgets, at a power loss, every byte and
// every folder entry that was not synced: wherever the power goes, the file
// holds the previous save or the new one, and a write that returned is kept.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <vector>

#include "engine/storage/AtomicFile.h"

namespace {

// One folder of files. Each file has the bytes the program sees and the
// bytes on the platter; the folder likewise has its entries and its synced
// entries. After `budget` calls the power is off: nothing more reaches the disk.
class ForgetfulDisk final : public engine::FileOps {
public:
    struct File {
        std::string bytes, synced;
    };

    int budget = 1 << 30;
    long writeChunk = 1 << 30;  // the most one write takes
    int failing = -1;           // the call number that fails with ENOSPC (-1: none)

    void Put(const std::string& path, const std::string& bytes) {
        files.push_back({bytes, bytes});
        entries[path] = syncedEntries[path] = int(files.size()) - 1;
    }
    // What a start after the power loss reads at `path`, or nothing.
    std::optional<std::string> AfterPowerLoss(const std::string& path) const {
        auto it = syncedEntries.find(path);
        if (it == syncedEntries.end()) return std::nullopt;
        return files[size_t(it->second)].synced;
    }
    bool Has(const std::string& path) const { return entries.count(path) != 0; }

    int Open(const std::string& path) override {
        if (!Call()) return -1;
        auto it = entries.find(path);
        if (it != entries.end()) {
            files[size_t(it->second)].bytes.clear();
            return it->second;
        }
        files.push_back({});
        return entries[path] = int(files.size()) - 1;
    }
    long Write(int handle, std::string_view bytes) override {
        if (!Call()) return -1;
        std::string_view taken = bytes.substr(0, size_t(writeChunk));
        files[size_t(handle)].bytes += taken;
        return long(taken.size());
    }
    bool Sync(int handle) override {
        if (!Call()) return false;
        files[size_t(handle)].synced = files[size_t(handle)].bytes;
        return true;
    }
    bool Close(int) override { return Call(); }
    bool Rename(const std::string& from, const std::string& to) override {
        if (!Call() || !entries.count(from)) return false;
        entries[to] = entries[from];
        entries.erase(from);
        return true;
    }
    bool Unlink(const std::string& path) override { return Call() && entries.erase(path) == 1; }
    bool SyncFolder(const std::string&) override {
        if (!Call()) return false;
        syncedEntries = entries;
        return true;
    }

    int calls = 0;

private:
    bool Call() {
        const int n = calls++;
        if (n >= budget) {
            errno = EIO;
            return false;
        }
        if (n == failing) {
            errno = ENOSPC;
            return false;
        }
        return true;
    }

    std::vector<File> files;
    std::map<std::string, int> entries, syncedEntries;
};

const std::string kPath = "data/prefs.json";
const std::string kOld = "{\"saveKey\": \"old\"}\n";
const std::string kNew = "{\"saveKey\": \"new, and longer than the old one\"}\n";

TEST(PowerLoss, AtEveryCallOfTheWriteTheFileIsTheOldSaveOrTheNewOne) {
    // How many calls a whole write makes, written a few bytes at a time.
    ForgetfulDisk whole;
    whole.writeChunk = 7;
    whole.Put(kPath, kOld);
    ASSERT_TRUE(engine::WriteFileAtomic(kPath, kNew, nullptr, whole));
    const int total = whole.calls;
    ASSERT_GT(total, 6);

    for (int cut = 0; cut <= total; ++cut) {
        ForgetfulDisk disk;
        disk.writeChunk = 7;
        disk.budget = cut;
        disk.Put(kPath, kOld);
        const bool returned = engine::WriteFileAtomic(kPath, kNew, nullptr, disk);
        const std::optional<std::string> after = disk.AfterPowerLoss(kPath);
        ASSERT_TRUE(after.has_value()) << "power lost after " << cut << " calls: the save is gone";
        if (returned)
            EXPECT_EQ(*after, kNew) << "power lost after " << cut << " calls: a write that returned was not kept";
        else
            EXPECT_TRUE(*after == kOld || *after == kNew) << "power lost after " << cut << " calls: read \"" << *after
                                                          << "\"";
    }
}

TEST(PowerLoss, SavesInARowKeepTheLastThatReturned) {
    ForgetfulDisk disk;
    for (int n = 0; n < 5; ++n) {
        const std::string text = "{\"counter\": \"" + std::to_string(n) + "\"}";
        ASSERT_TRUE(engine::WriteFileAtomic(kPath, text, nullptr, disk));
        EXPECT_EQ(disk.AfterPowerLoss(kPath).value_or("none"), text);
    }
}

// A failure anywhere fails the write and leaves the old save on the disk; a
// folder that cannot be flushed too, though the new file is already in place.
TEST(PowerLoss, AFailedCallLeavesTheOldSaveAndNoTemporary) {
    // The calls of a one-chunk write: open, write, sync, close, rename, sync folder.
    const struct {
        int call;
        const char* says;
    } cases[] = {{0, "cannot create"}, {1, "cannot write"}, {2, "cannot write"}, {3, "cannot write"},
                 {4, "cannot rename"}, {5, "cannot flush the folder data"}};
    for (const auto& c : cases) {
        ForgetfulDisk disk;
        disk.Put(kPath, kOld);
        disk.failing = c.call;
        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomic(kPath, kNew, &error, disk)) << "call " << c.call;
        EXPECT_NE(error.find(c.says), std::string::npos) << "call " << c.call << ": " << error;
        EXPECT_NE(error.find("No space left"), std::string::npos) << "call " << c.call << ": " << error;
        EXPECT_EQ(disk.AfterPowerLoss(kPath).value_or("none"), kOld) << "call " << c.call;
        EXPECT_FALSE(disk.Has(engine::AtomicTempPath(kPath))) << "call " << c.call;
    }
}

}  // namespace
