/*
 * Generates ready-made images in memory. Most of the functions paint on a SpriteCanvas and return
 * its ToSprite result, while SoftDisc writes the bytes itself because its fade spans the whole
 * radius. Icon places its shapes in fractions of the side, so one set of numbers serves different
 * sizes, and IsIcon answers for the same names without drawing.
 */
#include "engine/draw2d/Sprites.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/draw2d/SpriteCanvas.h"

namespace engine {

SpritePtr Sprites::Circle(int size, glm::vec4 color) {
    SpriteCanvas c(size, size);
    float h = float(size) * 0.5f;
    c.FillCircle({h, h}, h, color);
    return c.ToSprite("Circle");
}

SpritePtr Sprites::Ring(int size, float thickness, glm::vec4 color) {
    SpriteCanvas c(size, size);
    float h = float(size) * 0.5f;
    c.Ring({h, h}, h, thickness, color);
    return c.ToSprite("Ring");
}

SpritePtr Sprites::RoundedRect(int width, int height, float cornerRadius, glm::vec4 color) {
    SpriteCanvas c(width, height);
    c.FillRoundedRect({0, 0}, {float(width), float(height)}, cornerRadius, color);
    return c.ToSprite("RoundedRect");
}

SpritePtr Sprites::SoftDisc(int size, glm::vec4 color) {
    // There is no canvas here to limit the size, and the division by h below needs it above zero.
    size = std::clamp(size, 1, SpriteCanvas::kMaxSide);
    auto s = std::make_shared<Sprite>();
    s->name = "SoftDisc";
    s->width = s->height = size;
    s->pixels.resize(size_t(size) * size_t(size) * 4);
    float h = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = glm::length(glm::vec2(float(x) + 0.5f - h, float(y) + 0.5f - h)) / h;
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smoothstep flattens the fade at the centre and the rim: 0.5 stays 0.5, but 0.25
            // drops to about 0.16.
            a = a * a * (3.0f - 2.0f * a) * color.w;
            uint8_t* p = &s->pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // The colour stays at full strength out to the corners; only alpha fades.
            for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(std::clamp(color[k], 0.0f, 1.0f) * 255.0f));
            p[3] = uint8_t(std::lround(a * 255.0f));
        }
    return s;
}

bool Sprites::IsIcon(std::string_view name) {
    // Keep this list in step with the branches of Icon and with kIconNames.
    for (std::string_view known : {"lock", "check", "cross", "play", "star", "heart", "arrow"})
        if (name == known) return true;
    return false;
}

SpritePtr Sprites::Icon(std::string_view name, int size) {
    SpriteCanvas c(size, size);
    const float s = float(size);
    const glm::vec4 w(1.0f);
    auto P = [s](float x, float y) { return glm::vec2(x * s, y * s); };
    if (name == "lock") {
        // The ring is centred on the body's top edge, so just its upper half stands out as the
        // shackle.
        c.Ring(P(0.5f, 0.6f), 0.24f * s, 0.08f * s, w);
        c.FillRoundedRect(P(0.18f, 0.1f), P(0.82f, 0.6f), 0.08f * s, w);
    } else if (name == "check") {
        c.Line(P(0.18f, 0.52f), P(0.42f, 0.26f), 0.13f * s, w);
        c.Line(P(0.42f, 0.26f), P(0.84f, 0.76f), 0.13f * s, w);
    } else if (name == "cross") {
        c.Line(P(0.2f, 0.2f), P(0.8f, 0.8f), 0.14f * s, w);
        c.Line(P(0.2f, 0.8f), P(0.8f, 0.2f), 0.14f * s, w);
    } else if (name == "play") {
        c.FillTriangle(P(0.28f, 0.15f), P(0.85f, 0.5f), P(0.28f, 0.85f), w);
    } else if (name == "star") {
        // Ten corners, tips and notches in turn, in one polygon.
        const glm::vec2 ctr = P(0.5f, 0.48f);
        std::vector<glm::vec2> corners;
        for (int i = 0; i < 10; ++i) {
            // Starts straight up and turns 36 degrees a step; even corners are tips, odd ones
            // notches.
            float a = glm::half_pi<float>() + glm::pi<float>() * float(i) / 5.0f;
            corners.push_back(ctr + glm::vec2(std::cos(a), std::sin(a)) * (i % 2 ? 0.19f : 0.46f) * s);
        }
        c.FillPolygon(corners, w);
    } else if (name == "heart") {
        c.FillCircle(P(0.33f, 0.62f), 0.2f * s, w);
        c.FillCircle(P(0.67f, 0.62f), 0.2f * s, w);
        c.FillTriangle(P(0.15f, 0.56f), P(0.85f, 0.56f), P(0.5f, 0.12f), w);
    } else if (name == "arrow") {
        // The shaft ends at 0.6, past the head's base at 0.55, so the overlap covers the soft
        // edges between them.
        c.FillRect(P(0.15f, 0.42f), P(0.6f, 0.58f), w);
        c.FillTriangle(P(0.55f, 0.2f), P(0.9f, 0.5f), P(0.55f, 0.8f), w);
    } else {
        // The caller still gets a sprite, and it carries the unknown name.
        Log::Error(Format("Sprites::Icon: unknown icon '{0}', drawing a circle", name));
        c.FillCircle(P(0.5f, 0.5f), 0.45f * s, w);
    }
    return c.ToSprite(std::string(name));
}

}  // namespace engine
