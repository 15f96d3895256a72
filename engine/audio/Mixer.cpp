/*
 * Play and PlayMusic only set up voices and tracks; Mix advances them and produces the samples.
 * Mix writes the music into the buffer first, adds the effects on top, and limits the sum last, so
 * the caller need not clear the buffer.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundParams.h"

namespace engine {

void Mixer::Play(Samples clip, float pitch, float gain) {
    // The negated comparisons also turn away NaN.
    if (!clip || clip->empty() || !(pitch > 0.0f) || !(gain > 0.0f)) return;
    // The oldest voice gives way when every one is busy.
    if (voices.size() >= kMaxVoices) voices.erase(voices.begin());
    voices.push_back({std::move(clip), 0.0, std::clamp(pitch, 0.25f, 4.0f), std::min(gain, 1.0f)});
}

bool Mixer::PlayMusic(Samples loop, float fadeSeconds) {
    // Compares pointers, not samples, so a loop redefined under the same name counts as a change.
    if (loop == tracks[0].loop) return false;
    float frames = std::max(fadeSeconds, 0.0f) * float(kAudioRate);
    float step = frames > 0.0f ? 1.0f / frames : 1.0f;
    // The copy keeps its current level: interrupted at 0.5, it fades from there in half the time.
    // It takes the place of any loop still fading out.
    tracks[1] = tracks[0];
    tracks[1].target = 0.0f;
    tracks[1].step = step;
    tracks[0] = Track{std::move(loop), 0, 0.0f, 1.0f, step};
    // Mix indexes a loop without checking its size, so an empty one must not stay here.
    if (!tracks[0].loop || tracks[0].loop->empty()) tracks[0] = Track{};
    return true;
}

void Mixer::SetVolumes(float music, float effects, bool mute) {
    musicVolume = std::clamp(music, 0.0f, 1.0f);
    effectsVolume = std::clamp(effects, 0.0f, 1.0f);
    muted = mute;
}

// Linear up to 0.8, then bending towards (never reaching) 1.
float Mixer::Limit(float x) {
    // An input of 1.0 gives 0.8 + 0.2 * tanh(1) * 0.95, about 0.945; the ceiling is 0.99.
    constexpr float kKnee = 0.8f;
    float a = std::fabs(x);
    if (a <= kKnee) return x;
    float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee)) * 0.95f;
    return std::copysign(bent, x);
}

void Mixer::Mix(float* out, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
        float music = 0.0f;
        for (Track& track : tracks) {
            if (!track.loop) continue;
            if (track.level < track.target) track.level = std::min(track.level + track.step, track.target);
            else if (track.level > track.target) track.level = std::max(track.level - track.step, track.target);
            music += (*track.loop)[track.position] * track.level;
            if (++track.position >= track.loop->size()) track.position = 0;
        }
        out[2 * f] = out[2 * f + 1] = music * musicVolume;
    }
    if (tracks[1].loop && tracks[1].level <= 0.0f) tracks[1] = Track{};

    for (Voice& v : voices) {
        const std::vector<float>& clip = *v.clip;
        float gain = v.gain * effectsVolume;
        for (size_t f = 0; f < frames; ++f) {
            size_t i = size_t(v.position);
            // Interpolation needs the sample after `i`. A 4-sample clip at pitch 1.5 is read at 0
            // and 1.5, then ends at 3; the position set here lets the erase below remove the
            // voice.
            if (i + 1 >= clip.size()) {
                v.position = double(clip.size());
                break;
            }
            float share = float(v.position - double(i));
            float s = (clip[i] + (clip[i + 1] - clip[i]) * share) * gain;
            out[2 * f] += s;
            out[2 * f + 1] += s;
            v.position += v.pitch;
        }
    }
    std::erase_if(voices, [](const Voice& v) { return size_t(v.position) + 1 >= v.clip->size(); });

    // Muting comes after positions and fades have advanced, so sound resumes where it would have
    // been.
    for (size_t s = 0; s < frames * 2; ++s) out[s] = muted ? 0.0f : Limit(out[s]);
}

}  // namespace engine
