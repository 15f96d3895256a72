/*
 * Shapes are drawn from signed distance functions: each shape method hands Paint a bounding box
 * and a function giving the distance from a point to the shape's outline, negative inside. Paint
 * turns that distance into coverage and blends the colour over the float pixels, so later shapes
 * land on top of earlier ones. ToSprite rounds the floats to bytes in a new sprite and leaves the
 * canvas as it was, ready for more painting.
 */
#include "engine/draw2d/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The sizes are clamped before pixels is built from them, which relies on width and height being
// declared ahead of it.
SpriteCanvas::SpriteCanvas(int w, int h, glm::vec4 background)
    : width(std::clamp(w, 1, kMaxSide)), height(std::clamp(h, 1, kMaxSide)),
      pixels(size_t(width) * size_t(height), background) {}

template <class Distance>
void SpriteCanvas::Paint(glm::vec2 min, glm::vec2 max, const glm::vec4& color, Distance distance) {
    // The box grows by a pixel for the soft edge and is then cut to the canvas; a shape wholly
    // outside leaves the loops empty.
    int x0 = std::max(0, int(std::floor(min.x - 1))), y0 = std::max(0, int(std::floor(min.y - 1)));
    int x1 = std::min(width - 1, int(std::ceil(max.x + 1))), y1 = std::min(height - 1, int(std::ceil(max.y + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = distance(glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
            // A pixel centre on the outline gets half coverage, with full coverage from half a
            // pixel inside: d = -0.25 gives 0.75.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            glm::vec4& dst = pixels[size_t(y) * size_t(width) + size_t(x)];
            float a = color.w * coverage;
            float outA = a + dst.w * (1.0f - a);
            // Dividing by the new alpha keeps the colour straight: white at alpha 0.5 over clear
            // stays white, not grey.
            glm::vec3 rgb = outA > 0.0f ? (glm::vec3(color) * a + glm::vec3(dst) * dst.w * (1.0f - a)) / outA
                                        : glm::vec3(color);
            dst = glm::vec4(rgb, outA);
        }
}

void SpriteCanvas::FillCircle(glm::vec2 c, float r, const glm::vec4& color) {
    Paint(c - r, c + r, color, [&](glm::vec2 p) { return glm::length(p - c) - r; });
}

void SpriteCanvas::Ring(glm::vec2 c, float r, float t, const glm::vec4& color) {
    // The radius is the outer edge: r = 10 and t = 2 give a band from 8 to 10 around mid = 9.
    float mid = r - t * 0.5f;
    Paint(c - r, c + r, color, [&](glm::vec2 p) { return std::abs(glm::length(p - c) - mid) - t * 0.5f; });
}

void SpriteCanvas::FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color) {
    glm::vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Paint(min, max, color, [&](glm::vec2 p) {
        // Symmetry folds the point into one quadrant, measured from that corner's arc centre. The
        // length term counts outside the inner box, the min term inside it.
        glm::vec2 q = glm::abs(p - c) - half + radius;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    });
}

void SpriteCanvas::FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color) {
    // Counter-clockwise order, so "inside" is to the left of every edge.
    auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
    if (cross(b - a, c - a) < 0.0f) std::swap(b, c);
    Paint(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), color, [&](glm::vec2 p) {
        float d = -1e9f;
        for (auto [e0, e1] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
            glm::vec2 e = e1 - e0;
            float len = glm::length(e);
            // Each edge gives its distance, positive on the right; the largest decides. A
            // zero-length edge is skipped, as it has no direction to divide by.
            if (len > 0.0f) d = std::max(d, -cross(e, p - e0) / len);
        }
        return d;
    });
}

void SpriteCanvas::FillPolygon(const std::vector<glm::vec2>& points, const glm::vec4& color) {
    if (points.size() < 3) return;
    glm::vec2 lo = points[0], hi = points[0];
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Paint(lo, hi, color, [&](glm::vec2 p) {
        float nearest = 1e30f;
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const glm::vec2 a = points[j], e = points[i] - a, w = p - a;
            const float len2 = glm::dot(e, e);
            const float t = len2 > 0.0f ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
            nearest = std::min(nearest, glm::length(w - e * t));
            // Counts crossings of a ray to the right. A horizontal edge fails the first test, so
            // e.y is not zero in the division.
            if ((a.y > p.y) != (points[i].y > p.y) && p.x < a.x + e.x * (p.y - a.y) / e.y) inside = !inside;
        }
        return inside ? -nearest : nearest;
    });
}

void SpriteCanvas::Line(glm::vec2 a, glm::vec2 b, float t, const glm::vec4& color) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    Paint(glm::min(a, b) - t, glm::max(a, b) + t, color, [&](glm::vec2 p) {
        // Equal end points give h = 0, so the stroke becomes a dot of diameter t.
        float h = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - a - ab * h) - t * 0.5f;
    });
}

glm::vec4 SpriteCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

SpritePtr SpriteCanvas::ToSprite(std::string name) const {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = width;
    s->height = height;
    s->pixels.resize(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int k = 0; k < 4; ++k)
            s->pixels[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(pixels[i][k], 0.0f, 1.0f) * 255.0f));
    return s;
}

}  // namespace engine
