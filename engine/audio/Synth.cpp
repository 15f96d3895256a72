/*
 * Computes audio samples from a few parameters. Both generators size a mono buffer first, then
 * fill it in order at kAudioRate. The sound effect pushes one running phase through Shape, while
 * the music loop derives each oscillator from the time within its bar. No state outlives a call:
 * the noise source is a local, so equal parameters give equal samples.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/SoundParams.h"

namespace engine {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A small fixed noise source, so a sound is the same in every run.
struct Noise {
    // Must not start at zero: the shifts and xors below would then return zero forever.
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / float(UINT32_MAX) * 2.0f - 1.0f;
    }
};

// Takes the phase in cycles, not radians, and keeps only its fraction, so the caller may let it
// grow. Wave::Noise ignores the phase and draws from the shared generator.
float Shape(Wave wave, float phase, Noise& noise) {
    float t = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return std::sin(kTau * t);
    case Wave::Square: return t < 0.5f ? 0.8f : -0.8f;
    case Wave::Triangle: return 4.0f * std::fabs(t - 0.5f) - 1.0f;
    case Wave::Saw: return 2.0f * t - 1.0f;
    case Wave::Noise: return noise.Next();
    }
    return 0.0f;
}

// Twelve notes double the frequency: 69 gives 440 Hz, 57 gives 220 Hz.
float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

}  // namespace

std::vector<float> SynthesizeSound(const SoundParams& p) {
    int count = std::max(1, int(std::clamp(p.seconds, 0.001f, 10.0f) * kAudioRate));
    std::vector<float> out(size_t(count), 0.0f);
    Noise noise;
    float phase = 0.0f;
    // The floor of 1 Hz keeps the ratio in the sweep below positive and finite.
    float startHz = std::max(p.startHz, 1.0f), endHz = std::max(p.endHz, 1.0f);
    float attack = std::max(p.attack, 0.001f);
    float noiseShare = std::clamp(p.noise, 0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        float t = float(i) / kAudioRate;
        float share = float(i) / float(count);
        // Equal times give equal ratios: from 440 to 880 Hz the midpoint is about 622 Hz, not 660.
        float hz = startHz * std::pow(endHz / startHz, share);
        if (p.vibratoHz > 0.0f) hz *= 1.0f + p.vibratoDepth * std::sin(kTau * p.vibratoHz * t);
        // Summing the steps keeps the wave continuous while hz changes; hz * t would jump in
        // phase.
        phase += hz / kAudioRate;
        float tone = Shape(p.wave, phase, noise);
        float sample = tone * (1.0f - noiseShare) + noise.Next() * noiseShare;
        // Rise over the attack, then fall away to silence at the end.
        float envelope = std::min(t / attack, 1.0f) * (1.0f - share) * (1.0f - share);
        out[size_t(i)] = std::clamp(sample * envelope * p.volume, -1.0f, 1.0f);
    }
    return out;
}

std::vector<float> SynthesizeMusic(const MusicParams& p) {
    static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = p.minor ? kMinor : kMajor;
    auto degree = [&](int d) {
        // Integer division truncates toward zero, so negative degrees are shifted to round down.
        // Degree -1 gives octave -1 and scale index 6, the note just below the root.
        int octave = d >= 0 ? d / 7 : (d - 6) / 7;
        return float(p.rootMidi + 12 * octave + scale[((d % 7) + 7) % 7]);
    };
    const float beat = 60.0f / std::clamp(p.bpm, 30.0f, 240.0f);
    const size_t bars = std::max<size_t>(p.chords.size(), 1);
    // At 96 bpm a beat is 0.625 s and a bar 110250 samples. Each bar gets this same whole count,
    // so the bar offsets fill the buffer exactly.
    const int barSamples = int(beat * 4.0f * kAudioRate);
    std::vector<float> out(bars * size_t(barSamples), 0.0f);
    const float arpLevel = 0.15f + 0.25f * std::clamp(p.brightness, 0.0f, 1.0f);

    for (size_t bar = 0; bar < bars; ++bar) {
        int root = p.chords.empty() ? 0 : p.chords[bar];
        // Every other scale degree makes the triad: degree 0 in major on root 57 gives 57, 61, 64.
        float chord[3] = {degree(root), degree(root + 2), degree(root + 4)};
        size_t base = bar * size_t(barSamples);
        for (int i = 0; i < barSamples; ++i) {
            float t = float(i) / kAudioRate;
            float barShare = float(i) / float(barSamples);
            // Pad: the triad, swelling in and out across the bar (silent at its ends, so bars join).
            float swell = std::sin(std::numbers::pi_v<float> * barShare);
            float pad = 0.0f;
            for (float note : chord) pad += std::sin(kTau * MidiHz(note) * t);
            // Bass: the root an octave down, plucked on every beat.
            float beatT = std::fmod(t, beat);
            float bass = std::sin(kTau * MidiHz(chord[0] - 12.0f) * t) * std::exp(-beatT * 4.0f) *
                         std::min(beatT / 0.004f, 1.0f);
            // Arpeggio: eighth notes up the chord.
            float eighth = beat * 0.5f;
            // Eight steps a bar run through the three chord notes as 0 1 2 0 1 2 0 1.
            int step = int(t / eighth);
            float stepT = t - float(step) * eighth;
            float arpNote = chord[step % 3] + 12.0f;
            float arp = (4.0f * std::fabs(std::fmod(MidiHz(arpNote) * t, 1.0f) - 0.5f) - 1.0f) *
                        std::exp(-stepT * 10.0f);
            // Each step's own fade-in keeps its start from clicking.
            arp *= std::min(stepT / 0.004f, 1.0f);
            out[base + size_t(i)] = (pad * 0.12f * swell + bass * 0.35f + arp * arpLevel) * p.volume;
        }
    }
    return out;
}

}  // namespace engine
