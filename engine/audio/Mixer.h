#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Mixes the playing sound effects and the music into stereo frames. Effects
// play once at a pitch (a playback speed, 1 as generated) and a gain; music
// loops, and a change of loop fades the old one out while the new one fades
// in. The output passes a soft limiter, so it never reaches full scale.
class Mixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    Mixer() { voices.reserve(kMaxVoices); }

    void Play(Samples clip, float pitch, float gain);
    // Fades to `loop` (null: to silence) over `fadeSeconds`; false when that
    // loop plays already (it goes on undisturbed).
    bool PlayMusic(Samples loop, float fadeSeconds);
    void SetVolumes(float music, float effects, bool muted);

    // Fills `frames` stereo frames (2 floats each) of `out`.
    void Mix(float* out, size_t frames);
    size_t Voices() const { return voices.size(); }

    static constexpr size_t kMaxVoices = 32;

private:
    struct Voice {
        Samples clip;
        double position = 0.0;
        float pitch = 1.0f, gain = 1.0f;
    };
    struct Track {
        Samples loop;
        size_t position = 0;
        float level = 0.0f, target = 0.0f, step = 0.0f;  // per frame
    };
    static float Limit(float x);

    std::vector<Voice> voices;
    Track tracks[2];  // the music now playing, and the one fading out
    float musicVolume = 1.0f, effectsVolume = 1.0f;
    bool muted = false;
};

}  // namespace engine
