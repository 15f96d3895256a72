#pragma once
#include <string>
#include <string_view>

namespace engine {

// Replaces the file at `path` with `bytes` so that a crash at any moment
// leaves either the old file or the new one, never a torn one: the bytes go
// to "<path>.tmp" in the same folder, are flushed to disk, then renamed over
// the old file, and the folder entry is flushed too. On failure the old file
// is untouched, the temporary is removed and `error` says why.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The temporary WriteFileAtomic uses for `path` (a leftover one is a write
// that never finished).
std::string AtomicTempPath(const std::string& path);

}  // namespace engine
