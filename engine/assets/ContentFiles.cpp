/*
 * Walks a content folder depth first and collects its JSON files, turning whatever cannot be read
 * into error entries instead of stopping. Folder lists one directory and hands each entry to
 * Entry, which resolves links and either records a file, reports a problem or calls Folder again.
 * Both share one Walk, whose set of open folders breaks link loops.
 */
#include "engine/assets/ContentFiles.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {
namespace {

bool NamedAsContent(const fs::path& path) { return path.extension() == ".json"; }

struct Walk {
    std::vector<fs::path> files;
    std::vector<ContentError>& errors;
    std::set<fs::path> folders;  // canonical paths of the folders being walked

    void Problem(const fs::path& path, std::string message) { errors.push_back({path.string(), "", std::move(message)}); }

    // A link's target as written, for messages.
    static std::string Target(const fs::path& link) {
        std::error_code ec;
        fs::path target = fs::read_symlink(link, ec);
        return ec ? std::string("?") : target.string();
    }

    void Folder(const fs::path& dir) {
        std::error_code ec;
        const fs::path canonical = fs::canonical(dir, ec);
        if (ec) return Problem(dir, "cannot open the folder: " + ec.message());
        // The set holds only the folders between the root and this one, because each is erased
        // once its entries are done. Two links to the same folder side by side are therefore both
        // walked; only a link back to an open folder is refused.
        if (!folders.insert(canonical).second)
            return Problem(dir, "the link leads back into " + canonical.string() +
                                    ", a folder already being read (a link loop); it was not followed");
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
        // A listing that fails midway is reported, and the entries gathered before the failure are
        // still visited.
        if (ec) Problem(dir, "cannot list the folder: " + ec.message());
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries) Entry(entry);
        folders.erase(canonical);
    }

    void Entry(const fs::path& path) {
        std::error_code ec;
        const bool link = fs::is_symlink(fs::symlink_status(path, ec));
        // symlink_status looked at the entry itself; this call follows it and overwrites ec, so
        // the checks below judge the target.
        const fs::file_status status = fs::status(path, ec);
        if (link && ec) {
            if (ec == std::errc::too_many_symbolic_link_levels)
                return Problem(path, "the link loops (links lead to each other without reaching a file)");
            if (ec == std::errc::no_such_file_or_directory)
                return Problem(path, "the link leads nowhere (its target " + Target(path) + " does not exist)");
            return Problem(path, "cannot follow the link: " + ec.message());
        }
        if (ec) return Problem(path, "cannot read: " + ec.message());
        if (fs::is_directory(status)) {
            if (NamedAsContent(path))
                Problem(path, "a folder named like a content file; content files are JSON files (rename the folder)");
            // A folder with a content file's name is reported but still walked.
            return Folder(path);
        }
        if (!NamedAsContent(path)) return;
        if (fs::is_regular_file(status)) return files.push_back(path);
        Problem(path, "not a regular file; content files are JSON files");
    }
};

}  // namespace

std::vector<fs::path> ListContentFiles(const fs::path& root, std::vector<ContentError>& errors) {
    Walk walk{{}, errors, {}};
    walk.Folder(root);
    std::sort(walk.files.begin(), walk.files.end());
    // files is a member of a local, not a local itself, so without std::move it would be copied.
    return std::move(walk.files);
}

}  // namespace engine
