#pragma once
#include <glm/glm.hpp>

namespace Ostrel {

// A small scene that shows every kind of thing the renderer draws: lit
// primitives and a composite model with a blob shadow, a world sprite, a
// line, a particle burst, and UI items (text, a horizontal and a radial
// filled image, a joystick). `ostrel --demo` runs it; tests shoot it.
class RenderDemo {
public:
    static constexpr int kBuildIndex = 90;
    static void Register();

    // Where the UI items sit, as fractions of the screen (origin bottom left).
    static constexpr glm::vec2 kTitleCenter{0.5f, 0.92f};
    static constexpr glm::vec2 kBarMin{0.1f, 0.80f}, kBarMax{0.9f, 0.84f};
    static constexpr float kBarFill = 0.65f;
    static constexpr glm::vec2 kDialCenter{0.82f, 0.70f};
    static constexpr float kDialRadius = 0.07f;  // of the screen width
    static constexpr float kDialFill = 0.75f;
    static constexpr glm::vec2 kJoystickCenter{0.5f, 0.14f};
    static constexpr float kJoystickRadius = 0.16f;  // of the screen width
    static constexpr glm::vec2 kJoystickHandle{0.45f, 0.3f};  // offset in radii

    static constexpr glm::vec4 kBarFillColor{0.2f, 0.85f, 0.3f, 1.0f};
    static constexpr glm::vec4 kBarBackColor{0.12f, 0.12f, 0.18f, 1.0f};
    static constexpr glm::vec4 kDialColor{1.0f, 0.6f, 0.1f, 1.0f};
    static constexpr glm::vec4 kLineStart{1.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kLineEnd{1.0f, 0.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kSpriteColor{0.75f, 0.2f, 1.0f, 1.0f};
};

}  // namespace Ostrel
