#pragma once
#include <cstdint>
#include <string_view>

namespace Ostrel {

// FNV-1a over bytes: the one hash of replays, for content, build and state.
class Fnv1a {
public:
    void Bytes(const void* data, size_t size);
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Text(std::string_view text) {
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    uint64_t Get() const { return hash; }

private:
    uint64_t hash = 1469598103934665603ull;
};

// A hash of what a run has made of the game so far: the state, every enabled
// creature's position and health in list order, and the player's points. Two
// runs that agree here play the same game.
uint64_t HashGameState();

}  // namespace Ostrel
