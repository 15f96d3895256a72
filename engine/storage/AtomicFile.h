#pragma once
#include <string>
#include <string_view>

#include "engine/storage/FileOps.h"

namespace engine {

// Replaces the file at `path` with `bytes` so that a crash at any moment
// leaves either the old file or the new one, never a torn one: the bytes go
// to "<path>.tmp" in the same folder, are flushed to disk, then renamed over
// the old file, and the folder entry is flushed too. On failure the old file
// is untouched, the temporary is removed and `error` says why; a failure to
// flush the folder comes after the rename: the new file is in place but may
// not survive a power loss, and the call fails all the same.
// `ops` is the file system it runs on (tests hand in a stand-in).
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                     FileOps& ops = FileOps::System());

// The temporary WriteFileAtomic uses for `path` (a leftover one is a write
// that never finished).
std::string AtomicTempPath(const std::string& path);

}  // namespace engine
