#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where a binary finds its content when no --content is given, first found
// wins: a `content` folder beside the binary (the build tree links one to
// the sources; a copied tree may carry its own), then the installed tree
// (<prefix>/share/ostrel/content for <prefix>/bin/ostrel, found from the
// binary's own folder, so a moved prefix still works), then `content` in the
// working folder. Without any of them the last is returned, and loading it
// reports the missing folder.
std::string FindContentRoot(const std::filesystem::path& binaryDir);

// The folder of the running binary; empty when it cannot be told.
std::filesystem::path BinaryDir();

}  // namespace engine
