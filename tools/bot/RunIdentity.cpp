/*
 * Boils the content folder and the running binary down to hash texts that can be compared between
 * a recording and a later run. Both go through HashFile, and one failed open or directory error
 * makes the whole result empty rather than partial.
 */
#include "tools/bot/RunIdentity.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/bot/ReplayFile.h"
#include "tools/bot/StateHash.h"

namespace Ostrel {
namespace {

namespace fs = std::filesystem;

bool HashFile(const fs::path& path, Fnv1a& h) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char buffer[1 << 14];
    while (in) {
        // The last read usually comes up short and ends the loop, so gcount gives the bytes to
        // hash.
        in.read(buffer, sizeof buffer);
        h.Bytes(buffer, size_t(in.gcount()));
    }
    return true;
}

}  // namespace

std::string ContentIdentity(const std::string& contentRoot) {
    std::error_code ec;
    const fs::path root = fs::canonical(contentRoot, ec);
    if (ec) return {};
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root));
    if (ec) return {};
    // Directory iteration has no specified order; without sorting, equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    Fnv1a h;
    for (const fs::path& f : files) {
        h.Text(f.generic_string());
        if (!HashFile(root / f, h)) return {};
    }
    return HashText(h.Get());
}

std::string BuildIdentity() {
    Fnv1a h;
    if (!HashFile("/proc/self/exe", h)) return {};
    return HashText(h.Get());
}

}  // namespace Ostrel
