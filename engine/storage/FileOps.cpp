/*
 * Carries out the FileOps calls with POSIX system calls and turns their results into the bool,
 * count or handle that WriteFileAtomic checks. A failed call leaves its reason in errno, which the
 * caller reads straight afterwards.
 */
#include "engine/storage/FileOps.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

class SystemFileOps final : public FileOps {
public:
    int Open(const std::string& path) override { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }
    // May take fewer bytes than given; WriteAll in AtomicFile.cpp loops over the rest.
    long Write(int handle, std::string_view bytes) override { return long(::write(handle, bytes.data(), bytes.size())); }
    bool Sync(int handle) override { return ::fsync(handle) == 0; }
    bool Close(int handle) override { return ::close(handle) == 0; }
    bool Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    bool Unlink(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
    bool SyncFolder(const std::string& folder) override {
        int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return false;
        const bool synced = ::fsync(dir) == 0;
        // close may overwrite errno, and WriteFileAtomic picks by errno which flush failures to
        // accept, so the value from fsync is put back.
        const int why = errno;
        ::close(dir);
        errno = why;
        return synced;
    }
};

}  // namespace

FileOps& FileOps::System() {
    static SystemFileOps ops;
    return ops;
}

}  // namespace engine
