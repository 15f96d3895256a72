#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/Template.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/draw2d/UiDrawList.h"
#include "engine/platform/AppSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCollector.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Window.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Renderer::Renderer(FrameLoop& owner)
    : app(owner), collector(std::make_unique<FrameCollector>()), snapshotCollector(std::make_unique<FrameCollector>()) {
    current = this;
    const AppOptions& o = app.Options();
    if (!o.headless) {
        std::string error;
        window = Window::Open("Ostrel", o.windowWidth, o.windowHeight, error);
        if (window) backend = MakeGlBackend(*window, error);
        if (backend) {
            // The display can only wait for the next refresh or not; every count above 0 syncs.
            window->SetVsync(AppSettings::VSyncCount() > 0);
            vsyncChanged = AppSettings::VSyncChanged().Subscribe([this](int count) {
                if (window) window->SetVsync(count > 0);
            });
        }
        if (!backend) {
            // A run that asked for a window and cannot have one ends at once
            // rather than playing on unseen.
            Log::Error(Format("Renderer: no window could be opened ({0}). To run without a window, add --headless "
                              "(for example: ostrel --headless --frames 600)",
                              error));
            window.reset();
            app.RequestQuit(2);
        }
    }
    if (!backend) {
        backend = std::make_unique<NullBackend>();
        Screen::SetSize(o.screenWidth, o.screenHeight);
    }
    renderPhase = app.OnPhase(FramePhase::Render, [this] { RenderNow(); });
}

Renderer::~Renderer() {
    if (backend->Live() && stats.frames > 0)
        Log::Info(Format("Draw calls per frame: {0} on average, {1} at most", double(stats.drawCallsTotal) / double(stats.frames),
                         stats.drawCallsMost));
    backend.reset();  // GL objects go before their context
    window.reset();
    if (current == this) current = nullptr;
}

bool Renderer::Live() const { return backend->Live(); }

const RenderFrame& Renderer::LastFrame() const { return collector->Frame(); }

void Renderer::RenderNow() {
    if (window && Window::PumpCount() == lastPump) Window::PumpEvents();  // nobody pumped this frame
    lastPump = Window::PumpCount();

    const RenderFrame& frame = collector->Collect(Camera::Main(), Screen::Width(), Screen::Height(), &UiDrawList::Current());
    stats.meshBatches = int(frame.batches.size());
    stats.meshInstances = int(frame.Instances());
    stats.meshesCulled = int(collector->CulledCount());
    stats.meshesCulledWhole = int(collector->CulledWholeCount());
    stats.worldRuns = int(frame.worldRuns.size());
    stats.uiRuns = int(frame.uiRuns.size());
    stats.drawCalls = frame.DrawCalls();
    ++stats.frames;
    stats.drawCallsTotal += stats.drawCalls;
    stats.drawCallsMost = std::max(stats.drawCallsMost, stats.drawCalls);
    if (backend->Live()) {
        backend->Draw(frame, RenderBackend::MainTarget);
        backend->Present();
    }

    const AppOptions& o = app.Options();
    if (!o.screenshot.empty() && !screenshotFailed) {
        // The run's last frame: frame N of --frames N, or the frame that
        // reaches --seconds S (the same test the frame loop stops on), or
        // the first frame when neither is given.
        const long frameNumber = app.FramesRun() + 1;
        const bool last = (o.frames > 0 && frameNumber >= o.frames) ||
                          (o.seconds > 0 && Time::GameTime() >= o.seconds - 1e-9) ||
                          (o.frames <= 0 && o.seconds <= 0);
        if (last) {
            std::string error;
            if (WriteScreenshot(o.screenshot, error)) {
                Log::Info(Format("Screenshot of frame {0} written to {1}", frameNumber, o.screenshot));
                app.RequestQuit(0);
            } else {
                Log::Error(Format("--screenshot of frame {0}: {1}", frameNumber, error));
                screenshotFailed = true;
                app.RequestQuit(2);
            }
        }
    }
}

bool Renderer::WriteScreenshot(const std::string& path, std::string& error) {
    Sprite image;
    if (!backend->ReadPixels(RenderBackend::MainTarget, image.pixels, image.width, image.height)) {
        error = Format("{0}: nothing was drawn (headless runs render nothing; run under a display or Xvfb)", path);
        return false;
    }
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;  // the screen is opaque
    return WritePng(path, image, error);
}

SpritePtr Renderer::Snapshot(const Template& original, const SnapshotOptions& options) {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error(Format("Snapshot of {0}: no scene is current", original.Id()));
        return Snapshot(static_cast<const Node*>(nullptr), options);
    }
    Node* holder = scene->CreateNode("Snapshot of " + original.Name());
    holder->SetActive(false);
    Node* copy = original.Instantiate(*scene, holder);
    SpritePtr sprite = Snapshot(copy, options);
    scene->Destroy(holder);
    return sprite;
}

SpritePtr Renderer::Snapshot(const Node* root, const SnapshotOptions& options) {
    const int w = std::max(1, options.width), h = std::max(1, options.height);
    // The model is shot and lit in its own space, so its pose in the world
    // does not matter: a model facing +z is seen from the front by default.
    const glm::mat4 rootSpace = root ? glm::inverse(root->LocalToWorld()) : glm::mat4(1.0f);
    glm::vec3 dir = glm::length(options.viewDirection) > 0 ? glm::normalize(options.viewDirection) : glm::vec3(0, 0, 1);
    // The camera turned to look along `dir` in the engine's space (x right,
    // y up, z forward), mirrored in z for projection as Camera::ViewMatrix does.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::mat4 turn(glm::vec4(right, 0), glm::vec4(glm::cross(dir, right), 0), glm::vec4(dir, 0), glm::vec4(0, 0, 0, 1));
    glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::transpose(turn);

    // The extent of every vertex as the camera sees it: a tight fit for any
    // view (bound corners would leave round models small in the frame).
    const RenderFrame& probe = snapshotCollector->CollectSubtree(root, rootSpace, glm::mat4(1.0f), glm::mat4(1.0f), w, h, nullptr);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshBatch* b : probe.batches)
        for (const glm::mat4& m : b->instances) {
            const glm::mat4 toView = view * m;
            for (const MeshVertex& v : b->mesh->vertices) {
                glm::vec3 p = glm::vec3(toView * glm::vec4(v.position, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
    if (probe.batches.empty()) lo = hi = glm::vec3(0.0f);
    const glm::vec2 center = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    const glm::vec2 half = glm::max((glm::vec2(hi) - glm::vec2(lo)) * 0.5f, glm::vec2(0.01f));
    const float aspect = float(w) / float(h);
    const float halfH = std::max(half.y, half.x / aspect) / std::max(0.05f, 1.0f - 2.0f * options.padding);
    const float depth = std::max(hi.z - lo.z, 0.01f);
    // View space looks down -z: the nearest point has the largest z.
    glm::mat4 projection = glm::ortho(center.x - halfH * aspect, center.x + halfH * aspect, center.y - halfH,
                                      center.y + halfH, -hi.z - depth, -lo.z + depth);

    MaterialPtr flat;
    if (options.silhouette) {
        flat = Material::Make("Silhouette", options.silhouetteColor);
        flat->unlit = true;
        flat->vertexColors = false;
    }
    const RenderFrame& frame = snapshotCollector->CollectSubtree(root, rootSpace, view, projection, w, h, flat);
    SpritePtr sprite;
    if (backend->Live()) {
        sprite = std::make_shared<Sprite>();
        backend->Draw(frame, RenderBackend::SnapshotTarget);
        backend->ReadPixels(RenderBackend::SnapshotTarget, sprite->pixels, sprite->width, sprite->height);
    } else {
        sprite = RasterizeMeshes(frame);
    }
    sprite->name = root ? root->Name() + (options.silhouette ? " silhouette" : " icon") : "empty icon";
    return sprite;
}

}  // namespace engine
