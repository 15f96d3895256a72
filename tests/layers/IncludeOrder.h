#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The include rules of the source tree: engine/ never includes game/, the
// engine's modules include only modules listed below them in
// engine/README.md, the game's folders only folders listed below them in
// game/README.md, and the engine's tests do not include the game.

struct IncludeFault {
    std::string where;  // "engine/render/Renderer.cpp:21", or the file or folder at fault
    std::string message;
};

// The folder names of the numbered list ("1. `core` ...") in `readme`,
// bottom first; empty when the file cannot be read or has no such list.
std::vector<std::string> ReadLayerOrder(const std::filesystem::path& readme);

// Every break of the rules under `tree` (the source root).
std::vector<IncludeFault> CheckIncludes(const std::filesystem::path& tree);
