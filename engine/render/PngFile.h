#pragma once
#include <string>

#include "engine/draw2d/Sprite.h"

namespace engine {

// PNG files as sprites (rows bottom-up, RGBA8). Errors name the file.
bool WritePng(const std::string& path, const Sprite& image, std::string& error);
SpritePtr ReadPng(const std::string& path, std::string& error);

}  // namespace engine
