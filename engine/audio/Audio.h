#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundParams.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Event.h"

namespace engine {

class FrameLoop;

// The sound of a run: named effects and music loops generated from their
// parameters, played through the mixer into a backend. Created once per run
// after the App, like the input module:
//     AudioModule audio(app);
//     if (!audio.Open()) return 2;
// Open picks the backend from the options: a headless run uses the null
// backend (which records what was played); a window run the sound card,
// falling back to the null backend when there is none. `--audio-out FILE`
// also writes the mixed output to a WAV file. The mixer runs at the end of
// every frame (FramePhase::Render) for the frame's unscaled step, so the
// music goes on while the game clock stands still.
//
// Game code plays through the class-wide calls (Audio::Play, ...), which do
// nothing while no module runs (tests without sound).
class AudioModule {
public:
    explicit AudioModule(FrameLoop& app);
    ~AudioModule();
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // False after logging why the audio file cannot be written.
    bool Open();
    // Replaces the backend (tests).
    void UseBackend(std::unique_ptr<AudioBackend> b) { backend = std::move(b); }
    AudioBackend* Backend() const { return backend.get(); }
    // The null backend when it is the one in use, else null.
    NullAudioBackend* Recorder() const { return dynamic_cast<NullAudioBackend*>(backend.get()); }
    // Mixes `frames` stereo frames now (tests; the frame phase calls it).
    void MixFrames(size_t frames);

private:
    friend class Audio;
    void MixStep();

    FrameLoop& app;
    Mixer mixer;
    std::unique_ptr<AudioBackend> backend;
    WavWriter wav;
    std::string wavPath;
    std::vector<float> scratch;
    double pendingFrames = 0.0;
    std::unordered_map<std::string, Mixer::Samples> sounds, music;
    Subscription phase;
};

class Audio {
public:
    // Generates (once) and keeps a sound under `name`; a second definition replaces it.
    static void DefineSound(const std::string& name, const SoundParams& p);
    static void DefineMusic(const std::string& name, const MusicParams& p);
    static bool HasSound(std::string_view name);
    // Plays a defined sound; pitch 1 plays it as generated, 2 an octave up.
    // An unknown name is logged once and plays nothing.
    static void Play(std::string_view name, float pitch = 1.0f, float gain = 1.0f);
    // Fades to the loop (an empty name: to silence); the loop playing already goes on.
    static void PlayMusic(std::string_view name, float fadeSeconds = 1.0f);
    static void SetVolumes(float music, float effects, bool muted);
    static AudioModule* Module() { return module; }

private:
    friend class AudioModule;
    static inline AudioModule* module = nullptr;
};

}  // namespace engine
