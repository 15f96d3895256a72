#pragma once
#include <filesystem>
#include <vector>

#include "engine/assets/ContentError.h"

namespace engine {

// The content files under a content folder, in path order: every regular
// file named *.json, through links to files and folders alike. What looks
// like content but cannot be read as it is reported with its path instead of
// being skipped: a link that leads nowhere, a link loop (a chain of links, or
// a folder link back into a folder of the walk), a folder or other non-file
// named *.json. Other files are left alone.
std::vector<std::filesystem::path> ListContentFiles(const std::filesystem::path& root, std::vector<ContentError>& errors);

}  // namespace engine
