#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/app/App.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiModule.h"

namespace testing_support {

// The engine modules of a whole game run beside its App, made in the order
// the game's main makes them: renderer (a window, or the null backend
// headless), input before the UI (both act in the input phase), tweens,
// animation, cameras and the physics world.
struct GameModules {
    engine::Renderer renderer;
    engine::InputModule input;
    engine::UiModule ui;
    engine::TweenManager tweens;
    engine::AnimationSystem animation;
    engine::VirtualCameraSystem cameras;
    engine::PhysicsWorld physics;

    explicit GameModules(engine::App& app)
        : renderer(app), input(app), ui(app), tweens(app), animation(app), cameras(app) {
        physics.Install(app);
    }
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
