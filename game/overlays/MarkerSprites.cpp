/*
 * Draws the marker shapes in code and hands them out by mark. Draw paints a dark, slightly larger
 * shape, a white one over it and then a dark sign, which leaves a rim around the white.
 * MarkerSprite runs it for the four visible marks on its first call and afterwards only looks up
 * the result.
 */
#include "game/overlays/MarkerSprites.h"

#include <array>
#include <vector>

#include "engine/draw2d/SpriteCanvas.h"

namespace Ostrel {
namespace {

constexpr int kSide = 96;
constexpr float kRim = 5.0f;
const glm::vec4 kWhite(1.0f), kInk(0.08f, 0.08f, 0.1f, 1.0f);

// The outline of a shape grown by `by` pixels away from the centre.
std::vector<glm::vec2> Grown(const std::vector<glm::vec2>& points, float by) {
    // The mean of the corners serves as the centre, so the list must not be empty and no corner
    // may lie on that mean.
    glm::vec2 centre(0.0f);
    for (glm::vec2 p : points) centre += p;
    centre /= float(points.size());
    std::vector<glm::vec2> out;
    // Corners move further than the rim is wide because the edges between them move less: with
    // `by` 5 a corner of the diamond goes out 8 pixels, its edges about 5.7.
    for (glm::vec2 p : points) out.push_back(p + glm::normalize(p - centre) * by * 1.6f);
    return out;
}

void Polygon(engine::SpriteCanvas& c, const std::vector<glm::vec2>& points) {
    // The dark shape must come first, or it would cover the white one.
    c.FillPolygon(Grown(points, kRim), kInk);
    c.FillPolygon(points, kWhite);
}

engine::SpritePtr Draw(EdibilityMark mark) {
    engine::SpriteCanvas c(kSide, kSide);
    const glm::vec2 mid(kSide / 2.0f);
    // 48 - 5 - 2 gives 41, so a disc with its rim reaches 46 of the 48 pixels to the border.
    // Positive y points up in these shapes.
    const float r = kSide / 2.0f - kRim - 2.0f;
    switch (mark) {
    case EdibilityMark::Edible: {
        c.FillCircle(mid, r + kRim, kInk);
        c.FillCircle(mid, r, kWhite);
        // A fork: three tines over a handle.
        for (float dx : {-11.0f, 0.0f, 11.0f}) c.Line(mid + glm::vec2(dx, 4), mid + glm::vec2(dx, 24), 5.0f, kInk);
        c.Line(mid + glm::vec2(-11, 4), mid + glm::vec2(11, 4), 5.0f, kInk);
        c.Line(mid + glm::vec2(0, 4), mid + glm::vec2(0, -26), 7.0f, kInk);
        break;
    }
    case EdibilityMark::NotYet:
        // Half sides of 40 and 35 leave a rim of 5; the outer corners are rounder to keep it even
        // around the bends.
        c.FillRoundedRect(mid - glm::vec2(r + kRim - 6), mid + glm::vec2(r + kRim - 6), 12.0f, kInk);
        c.FillRoundedRect(mid - glm::vec2(r - 6), mid + glm::vec2(r - 6), 8.0f, kWhite);
        c.Line(mid - glm::vec2(18, 0), mid + glm::vec2(18, 0), 9.0f, kInk);
        break;
    case EdibilityMark::Danger:
        Polygon(c, {mid + glm::vec2(0, r), mid + glm::vec2(-r * 1.05f, -r * 0.8f), mid + glm::vec2(r * 1.05f, -r * 0.8f)});
        c.Line(mid + glm::vec2(0, 16), mid + glm::vec2(0, -8), 8.0f, kInk);
        c.FillCircle(mid + glm::vec2(0, -20), 5.0f, kInk);
        break;
    case EdibilityMark::Hire:
        Polygon(c, {mid + glm::vec2(0, r), mid + glm::vec2(-r, 0), mid + glm::vec2(0, -r), mid + glm::vec2(r, 0)});
        c.Line(mid - glm::vec2(15, 0), mid + glm::vec2(15, 0), 8.0f, kInk);
        c.Line(mid - glm::vec2(0, 15), mid + glm::vec2(0, 15), 8.0f, kInk);
        break;
    case EdibilityMark::None: return nullptr;
    }
    return c.ToSprite("marker");
}

}  // namespace

const engine::SpritePtr& MarkerSprite(EdibilityMark mark) {
    // Indexed by the mark's numeric value, so the order here must match the enum, and a new mark
    // needs its own entry.
    static const std::array<engine::SpritePtr, 5> sprites = {
        nullptr, Draw(EdibilityMark::Edible), Draw(EdibilityMark::NotYet), Draw(EdibilityMark::Danger),
        Draw(EdibilityMark::Hire)};
    return sprites[size_t(mark)];
}

}  // namespace Ostrel
