#pragma once
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// Draws the opaque meshes of a frame on the CPU, lit like the GL backend
// with one normal per triangle (flat shading), two-by-two supersampled.
// Serves snapshots (creature icons) where no GL context exists, so headless
// runs and tests get real icons; sprites, lines and UI are not drawn.
SpritePtr RasterizeMeshes(const RenderFrame& frame);

}  // namespace engine
