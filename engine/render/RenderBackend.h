#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

// Where a RenderFrame goes. Internal to the renderer: game code never sees it.
class RenderBackend {
public:
    enum Target { MainTarget = 0, SnapshotTarget = 1 };
    virtual ~RenderBackend() = default;
    // True when frames are really drawn (a GL context exists).
    virtual bool Live() const = 0;
    // Draws into an offscreen target of the frame's size.
    virtual void Draw(const RenderFrame& frame, Target target) = 0;
    // Shows the main target in the window.
    virtual void Present() {}
    // RGBA8 pixels of a target as last drawn, rows bottom-up; false when none.
    virtual bool ReadPixels(Target target, std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

// Draws nothing (headless runs).
class NullBackend : public RenderBackend {
public:
    bool Live() const override { return false; }
    void Draw(const RenderFrame&, Target) override {}
    bool ReadPixels(Target, std::vector<uint8_t>&, int&, int&) override { return false; }
};

class Window;
// OpenGL 3.3 core; null when the context lacks what it needs (error says why).
std::unique_ptr<RenderBackend> MakeGlBackend(Window& window, std::string& error);

}  // namespace engine
