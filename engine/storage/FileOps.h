#pragma once
#include <string>
#include <string_view>

namespace engine {

// The handful of file-system calls an atomic write makes, behind one seam so
// tests can put a disk stand-in under the write path (one that forgets what
// was never synced, as a power loss does). Calls return false on failure with
// errno set; `Open` returns a handle below 0 on failure.
class FileOps {
public:
    virtual ~FileOps() = default;
    // Creates or truncates `path` for writing.
    virtual int Open(const std::string& path) = 0;
    // Writes some of `bytes`; the count written, or below 0 on failure.
    virtual long Write(int handle, std::string_view bytes) = 0;
    // Makes the file's bytes durable.
    virtual bool Sync(int handle) = 0;
    virtual bool Close(int handle) = 0;
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Unlink(const std::string& path) = 0;
    // Makes the folder's entries (a rename into it) durable.
    virtual bool SyncFolder(const std::string& folder) = 0;

    // The real file system.
    static FileOps& System();
};

}  // namespace engine
