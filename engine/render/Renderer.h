#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class FrameLoop;
class Node;
class Template;
class RenderBackend;
class FrameCollector;
class Window;

struct RenderStats {
    int drawCalls = 0;
    int meshBatches = 0;
    int meshInstances = 0;
    int meshesCulled = 0;  // mesh renderers the camera could not see, left out
    int meshesCulledWhole = 0;  // of those, left out with their whole creature by one test, their nodes unread
    int worldRuns = 0;  // blended world draws: shadows, sprites, lines, particles
    int uiRuns = 0;
    // Over the run so far (frames drawn by a live backend count alike).
    long frames = 0;
    long drawCallsTotal = 0;
    int drawCallsMost = 0;
};

struct SnapshotOptions {
    int width = 256;
    int height = 256;
    // Direction the snapshot camera looks along, in the root's own space; the
    // default sees a model that faces +z from the front, a little from above
    // and from its right.
    glm::vec3 viewDirection{-0.45f, -0.4f, -1.0f};
    float padding = 0.08f;  // share of the image left clear on each side
    // The same render in one flat, unlit colour (creature silhouettes).
    bool silhouette = false;
    glm::vec4 silhouetteColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// The render phase. The process makes one after its App; it draws the main
// camera's view of the scene and then the UI draw list in FramePhase::Render.
// With a window (not --headless) it opens the SDL window and draws with
// OpenGL (when that fails, the error says why and the run ends with code 2
// before its first frame); headless runs use a null backend that draws nothing but batches and
// counts exactly as the window would, and keeps Screen at the --screen size.
// With --screenshot FILE it writes the run's last frame as a PNG and ends the
// run: frame N of --frames N, the frame that reaches --seconds S, or the
// first frame when neither is given.
class Renderer {
public:
    explicit Renderer(FrameLoop& app);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes the render assets ("Mesh", "Material") and components (MeshRenderer,
    // SpriteRenderer, LineRenderer, ParticleBurst, BlobShadow, Camera,
    // SceneLight) known to
    // content; once per process, before content loads.
    static void RegisterContentTypes();

    static Renderer* Current() { return current; }
    // True when frames are really drawn (a window and a GL context).
    bool Live() const;
    const RenderStats& Stats() const { return stats; }
    const RenderFrame& LastFrame() const;

    // Collects (and with a window, draws and shows) one frame now; the render
    // phase calls this.
    void RenderNow();
    // Writes the last drawn frame as a PNG; false with a message naming the
    // file (or saying that headless runs draw nothing).
    bool WriteScreenshot(const std::string& path, std::string& error);

    // A picture of the meshes under `root`, fitted to their bounds, on a clear
    // background. With a GL context it is drawn on the GPU; headless runs
    // draw the same frame with the software rasterizer (flat shading, meshes
    // only), so icons and silhouettes exist in tests too. An empty subtree
    // gives a clear image.
    SpritePtr Snapshot(const Node* root, const SnapshotOptions& options = {});
    // The same picture of a template (a creature's icon or silhouette) without
    // bringing a copy to life: the copy is built under a switched-off holder in
    // the current scene, so none of its components is created, enabled or
    // started and no class-wide event hears of it; it is destroyed at the end
    // of the frame. The sprite is named after the template's root.
    SpritePtr Snapshot(const Template& original, const SnapshotOptions& options = {});

private:
    static inline Renderer* current = nullptr;
    FrameLoop& app;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderBackend> backend;
    std::unique_ptr<FrameCollector> collector, snapshotCollector;
    RenderStats stats;
    Subscription renderPhase, vsyncChanged;
    long lastPump = 0;
    bool screenshotFailed = false;
};

}  // namespace engine
