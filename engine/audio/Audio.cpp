/*
 * Turns elapsed time into blocks of mixed samples and connects the static Audio calls to the live
 * module. In the render phase MixStep works out a frame count, and MixFrames passes one mixed
 * block to the backend and, if open, the WAV file. Definitions, playback and volume calls reach
 * the same mixer through Audio::module, so they take effect only once a module is constructed;
 * Open then supplies the output.
 */
#include "engine/audio/Audio.h"

#include <cmath>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioModule::AudioModule(FrameLoop& a) : app(a) {
    Audio::module = this;
    phase = app.OnPhase(FramePhase::Render, [this] { MixStep(); });
}

AudioModule::~AudioModule() {
    if (!wavPath.empty() && !wav.Close()) Log::Error(wavPath + ": writing the audio file failed");
    // A module constructed later may have taken the pointer over; then it is left alone.
    if (Audio::module == this) Audio::module = nullptr;
}

bool AudioModule::Open() {
    const AppOptions& options = app.Options();
    if (!options.audioOut.empty()) {
        std::string error;
        if (!wav.Open(options.audioOut, kAudioRate, 2, error)) {
            Log::Error(error);
            return false;
        }
        // Set only after a successful open, since a non-empty path is what tells the mixing and
        // the destructor that the file is in use.
        wavPath = options.audioOut;
    }
    if (!options.headless) {
        auto sdl = std::make_unique<SdlAudioBackend>();
        if (sdl->Open()) backend = std::move(sdl);
    }
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    return true;
}

void AudioModule::MixStep() {
    // The fraction carries over: a time step worth 735.6 frames gives a step of 735 and leaves 0.6
    // for the next, so truncation does not add up to drift.
    pendingFrames += double(Time::UnscaledDeltaTime()) * kAudioRate;
    size_t step = size_t(pendingFrames);
    pendingFrames -= double(step);
    size_t frames = backend ? backend->FramesWanted(step) : step;
    // A file keeps game time: it takes the frame's share even when the device wants less.
    MixFrames(wavPath.empty() ? frames : std::max(frames, step));
}

void AudioModule::MixFrames(size_t frames) {
    if (frames == 0) return;
    if (scratch.size() < frames * 2) scratch.resize(frames * 2);
    mixer.Mix(scratch.data(), frames);
    if (backend) backend->Write(scratch.data(), frames);
    if (!wavPath.empty()) wav.Write(scratch.data(), frames * 2);
}

void Audio::DefineSound(const std::string& name, const SoundParams& p) {
    // Voices share ownership of their samples, so one already playing the old definition keeps it
    // alive after the replacement.
    if (module) module->sounds[name] = std::make_shared<const std::vector<float>>(SynthesizeSound(p));
}

void Audio::DefineMusic(const std::string& name, const MusicParams& p) {
    if (module) module->music[name] = std::make_shared<const std::vector<float>>(SynthesizeMusic(p));
}

bool Audio::HasSound(std::string_view name) { return module && module->sounds.count(std::string(name)); }

void Audio::Play(std::string_view name, float pitch, float gain) {
    if (!module) return;
    auto it = module->sounds.find(std::string(name));
    if (it == module->sounds.end()) {
        Log::Debug(Format("Audio: no sound named '{0}'", name));
        return;
    }
    module->mixer.Play(it->second, pitch, gain);
    if (module->backend) module->backend->Played(it->first);
}

void Audio::PlayMusic(std::string_view name, float fadeSeconds) {
    if (!module) return;
    // Stays null for an empty name, which the mixer takes as a fade to silence; an unknown name
    // returns early and leaves the music as it is.
    Mixer::Samples loop;
    if (!name.empty()) {
        auto it = module->music.find(std::string(name));
        if (it == module->music.end()) {
            Log::Debug(Format("Audio: no music named '{0}'", name));
            return;
        }
        loop = it->second;
    }
    bool started = module->mixer.PlayMusic(loop, fadeSeconds);
    if (started && module->backend && loop) module->backend->Played("music:" + std::string(name));
}

void Audio::SetVolumes(float musicVolume, float effects, bool muted) {
    if (module) module->mixer.SetVolumes(musicVolume, effects, muted);
}

}  // namespace engine
