#pragma once
#include <string>

namespace engine {

// The folder of the saved game: the --data-dir flag when given, else
// $XDG_DATA_HOME/ostrel, else ~/.local/share/ostrel.
std::string ResolveDataDirectory(const std::string& flag);

}  // namespace engine
