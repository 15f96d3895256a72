#pragma once
#include "engine/animation/AnimationSystem.h"
#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiModule.h"

namespace testing_support {

// The engine modules a headless game run has beside its App, without a
// renderer, made in the order the game's main makes them: input before the UI
// (both act in the input phase), tweens, animation, cameras and the physics
// world, with the physics settings of `assets` when given.
struct HeadlessGameModules {
    engine::InputModule input;
    engine::UiModule ui;
    engine::TweenManager tweens;
    engine::AnimationSystem animation;
    engine::VirtualCameraSystem cameras;
    engine::PhysicsWorld physics;

    explicit HeadlessGameModules(engine::App& app, engine::Assets* assets = nullptr)
        : input(app), ui(app), tweens(app), animation(app), cameras(app) {
        physics.Install(app);
        if (auto* settings = assets ? assets->Find<engine::PhysicsSettings>(engine::PhysicsSettings::kId) : nullptr)
            settings->ApplyTo(physics);
    }
};

}  // namespace testing_support
