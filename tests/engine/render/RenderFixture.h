#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

// A headless app with its renderer on a small screen, for tests that build a
// few nodes and look at what the renderer would draw.
class RenderFixture : public ::testing::Test {
protected:
    explicit RenderFixture(int width = 400, int height = 800) {
        engine::Log::SetQuiet(true);
        engine::AppOptions options;
        options.headless = true;
        options.seedGiven = true;
        options.screenWidth = width;
        options.screenHeight = height;
        app = std::make_unique<engine::App>(options);
        renderer = std::make_unique<engine::Renderer>(*app);
    }
    ~RenderFixture() override {
        renderer.reset();
        app.reset();
        engine::Log::SetQuiet(false);
    }
    engine::Scene& GetScene() { return app->GetScene(); }
    void Frame() { app->Frame(1.0f / 60.0f); }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::Renderer> renderer;
};
