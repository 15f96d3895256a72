/*
 * Picks the first existing content folder beside or relative to the binary, whose own place comes
 * from Linux's /proc/self/exe link; an empty binary folder goes straight to the working-folder
 * fallback.
 */
#include "engine/assets/ContentRoot.h"

namespace fs = std::filesystem;

namespace engine {

std::string FindContentRoot(const fs::path& binaryDir) {
    std::error_code ec;
    if (!binaryDir.empty()) {
        for (const fs::path& candidate : {binaryDir / "content", binaryDir / OSTREL_INSTALLED_CONTENT})
            if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
    return "content";
}

fs::path BinaryDir() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

}  // namespace engine
