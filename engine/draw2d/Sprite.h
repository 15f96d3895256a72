#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A 2-D image: generated on the CPU (shapes, icons) or rendered from a
// template (snapshots). Pixels are RGBA8, rows from the bottom up. Backends
// upload a sprite when its version changes.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint32_t version = 1;
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
