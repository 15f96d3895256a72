#pragma once
#include "engine/core/AppOptions.h"

namespace engine {

// Parses argv into options. Returns -1 to go on, otherwise the exit code
// (0 after --help, 2 after a usage error, with the message printed).
int ParseCommandLine(int argc, char** argv, AppOptions& options);

}  // namespace engine
