#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// The voice of a generated sound effect.
enum class Wave : uint8_t { Sine, Square, Triangle, Saw, Noise };

// A few numbers that describe a short sound: a tone sweeping from startHz to
// endHz (exponentially) under an attack-decay envelope, with optional noise
// mixed in and a vibrato. Sounds are built from these at start, so the game
// ships no sample files.
struct SoundParams {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;
    float seconds = 0.2f;
    float attack = 0.01f;   // seconds to full level
    float noise = 0.0f;     // 0..1 share of white noise
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // share of the frequency
    float volume = 0.5f;        // peak level, 0..1
};

// A generated music loop: a chord progression played as a bass note, a soft
// pad and an arpeggio, `bars` bars of four beats at `bpm`. The mood comes from
// the scale (minor or major), the tempo and the brightness of the arpeggio.
struct MusicParams {
    float bpm = 96.0f;
    int rootMidi = 57;  // A3
    bool minor = false;
    std::vector<int> chords = {0, 5, 3, 4};  // scale degrees (0-based), one a bar
    float brightness = 0.5f;                 // 0 dull .. 1 bright arpeggio
    float volume = 0.35f;
};

inline constexpr int kAudioRate = 44100;

// Mono samples in [-1, 1] at kAudioRate.
std::vector<float> SynthesizeSound(const SoundParams& p);
// Mono samples of exactly one loop (its end joins its start without a click).
std::vector<float> SynthesizeMusic(const MusicParams& p);

}  // namespace engine
