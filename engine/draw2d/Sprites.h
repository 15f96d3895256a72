#pragma once
#include <glm/glm.hpp>
#include <string_view>

#include "engine/draw2d/Sprite.h"

namespace engine {

// Generated sprites. White shapes are meant to be tinted by the image or
// sprite renderer's colour; each call makes a new sprite.
class Sprites {
public:
    static SpritePtr Circle(int size, glm::vec4 color = glm::vec4(1.0f));
    static SpritePtr Ring(int size, float thickness, glm::vec4 color = glm::vec4(1.0f));
    static SpritePtr RoundedRect(int width, int height, float cornerRadius, glm::vec4 color = glm::vec4(1.0f));
    // A disc that fades from `color` at the centre to clear at the rim (shadows, particles).
    static SpritePtr SoftDisc(int size, glm::vec4 color = glm::vec4(1.0f));
    // Icons drawn from shapes, white on clear: "lock", "check", "cross",
    // "play", "star", "heart", "arrow". An unknown name gives a filled circle
    // and an error line naming it.
    static SpritePtr Icon(std::string_view name, int size = 128);
    // Whether Icon knows the name (content checks names before asking).
    static bool IsIcon(std::string_view name);
    static constexpr const char* kIconNames = "lock, check, cross, play, star, heart, arrow";
};

}  // namespace engine
