#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include <gtest/gtest.h>

#include "engine/draw2d/Sprite.h"
#include "engine/render/PngFile.h"

namespace testing_support {

// The folder of the running test binary, where the game binary is built too.
inline std::filesystem::path BuildDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// Why the game's window cannot be shot here (no xvfb-run, no game binary), or empty.
inline std::string WhyNoScreenshots() {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return "xvfb-run is not installed";
    if (!std::filesystem::exists(BuildDir() / "ostrel")) return "no ostrel binary beside the test";
    return {};
}

// Shoots the game's window under Xvfb: runs the game binary (or `binary`, a
// tool built beside it) with `arguments`,
// a window of `width` x `height` and a screenshot into the test's temporary
// folder as `name`.png (its output in `name`.log), and reads the picture back.
// Null, with what went wrong in `error`, when the run fails or the picture is
// missing or of another size. Two tests that start xvfb-run at the same
// moment may both pick one free display and one of them fails to start its
// server, so a failed run is tried once more.
inline engine::SpritePtr ShootUnderXvfb(const std::string& name, const std::string& arguments, int width, int height,
                                        std::string& error, const std::string& binary = "ostrel") {
    const std::string png = testing::TempDir() + name + ".png", log = testing::TempDir() + name + ".log";
    std::filesystem::remove(png);
    // A window runs through the system's GL driver, whose threads the leak
    // checker of a sanitizer build cannot always walk when the game exits;
    // leaks are checked by the headless runs, so windowed ones skip it.
    const std::string command = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                                (BuildDir() / binary).string() + "' " +
                                arguments + " --window " + std::to_string(width) + "x" + std::to_string(height) +
                                " --screenshot '" + png + "' >'" + log + "' 2>&1";
    if (std::system(command.c_str()) != 0 && std::system(command.c_str()) != 0) {
        error = command + " failed; see " + log;
        return nullptr;
    }
    engine::SpritePtr shot = engine::ReadPng(png, error);
    if (shot && (shot->width != width || shot->height != height)) {
        error = png + " is " + std::to_string(shot->width) + "x" + std::to_string(shot->height);
        return nullptr;
    }
    return shot;
}

// The pixel at screen point `p` (origin bottom left, as the camera projects), clamped to the image.
inline glm::ivec3 PixelAt(const engine::Sprite& s, glm::vec2 p) {
    const int x = std::clamp(int(p.x), 0, s.width - 1), y = std::clamp(int(p.y), 0, s.height - 1);
    const uint8_t* px = &s.pixels[(size_t(y) * size_t(s.width) + size_t(x)) * 4];
    return {px[0], px[1], px[2]};
}

// How many pixels (every second one each way) fall in each colour of steps of
// 32 per channel: a picture of one colour has one entry.
inline std::map<int, int> ColourCounts(const engine::Sprite& s) {
    std::map<int, int> counts;
    for (int y = 0; y < s.height; y += 2)
        for (int x = 0; x < s.width; x += 2) {
            const glm::ivec3 c = PixelAt(s, {float(x), float(y)});
            counts[(c.x / 32) * 64 + (c.y / 32) * 8 + c.z / 32]++;
        }
    return counts;
}

// The share of the colour that covers most of the picture (0 to 1).
inline float LargestColourShare(const std::map<int, int>& counts) {
    int most = 0, total = 0;
    for (auto [colour, n] : counts) {
        most = std::max(most, n);
        total += n;
    }
    return total ? float(most) / float(total) : 1.0f;
}

// A rectangle of a screenshot in pixels from its top left corner, as an image viewer shows it.
struct PixelBox {
    int left, top, right, bottom;  // right and bottom excluded
};

// The share of the pixels of `box` (every second one each way) within
// `tolerance` per channel of `colour` (0xRRGGBB).
inline float ShareNear(const engine::Sprite& s, PixelBox box, uint32_t colour, int tolerance = 40) {
    const glm::ivec3 want{int(colour >> 16) & 255, int(colour >> 8) & 255, int(colour) & 255};
    int near = 0, all = 0;
    for (int y = box.top; y < box.bottom; y += 2)
        for (int x = box.left; x < box.right; x += 2) {
            const glm::ivec3 c = PixelAt(s, {float(x), float(s.height - 1 - y)});
            const glm::ivec3 d = glm::abs(c - want);
            near += d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
            ++all;
        }
    return all ? float(near) / float(all) : 0.0f;
}

}  // namespace testing_support
