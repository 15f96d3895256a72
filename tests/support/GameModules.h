#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/App.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessGameModules.h"

namespace testing_support {

// The renderer of a whole game run: the first module the game's main makes.
struct RendererModule {
    engine::Renderer renderer;
    explicit RendererModule(engine::App& app) : renderer(app) {}
};

// The engine modules of a whole game run beside its App, made in the order
// the game's main makes them: renderer (a window, or the null backend
// headless), then the headless ones.
struct GameModules : RendererModule, HeadlessGameModules {
    explicit GameModules(engine::App& app) : RendererModule(app), HeadlessGameModules(app) {}
};

// `given`, or a new folder under /tmp named after `prefix` (empty when none can be made).
inline std::string DataDirOr(const std::string& given, const char* prefix) {
    if (!given.empty()) return given;
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return {};
    }
    return pattern;
}

}  // namespace testing_support
