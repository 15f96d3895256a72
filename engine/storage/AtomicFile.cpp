#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(FileOps& ops, int handle, std::string_view bytes) {
    while (!bytes.empty()) {
        long n = ops.Write(handle, bytes);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {  // a file system that takes nothing would loop for ever
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

}  // namespace

std::string AtomicTempPath(const std::string& path) { return path + ".tmp"; }

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error, FileOps& ops) {
    const std::string temp = AtomicTempPath(path);
    int handle = ops.Open(temp);
    if (handle < 0) return Fail(error, "cannot create " + temp);
    if (!WriteAll(ops, handle, bytes) || !ops.Sync(handle)) {
        Fail(error, "cannot write " + temp);
        ops.Close(handle);
        ops.Unlink(temp);
        return false;
    }
    if (!ops.Close(handle)) {
        Fail(error, "cannot write " + temp);
        ops.Unlink(temp);
        return false;
    }
    if (!ops.Rename(temp, path)) {
        Fail(error, "cannot rename " + temp + " to " + path);
        ops.Unlink(temp);
        return false;
    }
    // The rename itself is durable only once the folder is flushed. A file
    // system that cannot flush folders at all (EINVAL, ENOTSUP) or a folder
    // that may not be opened to flush (EACCES) is taken as it is; any
    // other failure means the save may not survive a power loss, and the
    // caller hears so (the store then writes again at the next change).
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (!ops.SyncFolder(folder) && errno != EINVAL && errno != ENOTSUP && errno != EACCES) return Fail(error, "cannot flush the folder " + folder);
    return true;
}

}  // namespace engine
