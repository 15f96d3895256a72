#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace Ostrel {

// One input change and the frame (counted from 0) it was made in.
struct RecordedChange {
    long frame = 0;
    engine::InputChange change;
};

// A recorded headless run: what it started from, every input change, and a
// hash of the game state at the end of each simulated second. The file is
// JSON:
//
//   { "version": 1, "seed": 42, "content": "9c1e...", "build": "77a0...",
//     "frameDelta": 0.016666668, "frames": 3600,
//     "events": [[12, "holdAxes", 0.5, -1.0], [90, "pressPointer", 540, 300],
//                [90, "releasePointer"], [200, "pressKey", "F1"]],
//     "hashes": ["5be8a1c3d2f0e947", ...] }
//
// hashes[i] is the state after i + 1 simulated seconds.
struct ReplayFile {
    static constexpr int kVersion = 1;

    uint64_t seed = 0;
    std::string content;  // hash of the content files
    std::string build;    // hash of the game binary
    float frameDelta = 1.0f / 60.0f;
    long frames = 0;
    std::vector<RecordedChange> events;  // in the order they were made
    std::vector<uint64_t> hashes;

    std::string Write() const;
    // Nothing on a fault, with `error` naming the source and the field:
    // "run.replay: events[3][1]: unknown change 'hold'".
    static std::optional<ReplayFile> Parse(const std::string& text, const std::string& source, std::string& error);
    static std::optional<ReplayFile> Load(const std::string& path, std::string& error);
    bool Save(const std::string& path, std::string& error) const;
};

std::string HashText(uint64_t hash);

}  // namespace Ostrel
