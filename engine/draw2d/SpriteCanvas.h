#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/draw2d/Sprite.h"

namespace engine {

// Paints shapes with soft (one pixel) edges into an RGBA image, for the
// game's generated sprites: buttons, discs, rings and icons built from them.
// Coordinates are pixels with the origin at the bottom left, as in Sprite.
class SpriteCanvas {
public:
    // Sides are 1 to kMaxSide pixels (sizes may come from content).
    static constexpr int kMaxSide = 2048;
    SpriteCanvas(int width, int height, glm::vec4 background = glm::vec4(0.0f));

    void FillCircle(glm::vec2 center, float radius, const glm::vec4& color);
    void Ring(glm::vec2 center, float radius, float thickness, const glm::vec4& color);
    void FillRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color) { FillRoundedRect(min, max, 0.0f, color); }
    void FillRoundedRect(glm::vec2 min, glm::vec2 max, float cornerRadius, const glm::vec4& color);
    void FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color);
    // A simple polygon in one pass (no seams where triangles would meet), even-odd inside.
    void FillPolygon(const std::vector<glm::vec2>& points, const glm::vec4& color);
    // A stroke of round ends from a to b.
    void Line(glm::vec2 a, glm::vec2 b, float thickness, const glm::vec4& color);

    int Width() const { return width; }
    int Height() const { return height; }
    glm::vec4 Pixel(int x, int y) const;
    SpritePtr ToSprite(std::string name) const;

private:
    // Blends `color` over the canvas with coverage from the signed distance
    // (negative inside) of every pixel centre in the box.
    template <class Distance>
    void Paint(glm::vec2 min, glm::vec2 max, const glm::vec4& color, Distance distance);

    int width, height;
    std::vector<glm::vec4> pixels;  // straight alpha
};

}  // namespace engine
