/*
 * Feeds the sound card by queueing: FramesWanted measures how far the queue falls short of its
 * target, and Write converts that block to 16-bit and appends it. Both use the device, so Open
 * must have succeeded first.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundParams.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr size_t kAheadFrames = kAudioRate / 10;
}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    // The device is closed before the subsystem it belongs to shuts down.
    if (device) SDL_CloseAudioDevice(device);
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open() {
    subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem) {
        Log::Info(Format("Audio: no sound ({0})", SDL_GetError()));
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    // The null callback selects SDL's queue mode, and allowing no changes makes SDL convert to the
    // requested format itself.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device) {
        Log::Info(Format("Audio: no sound device ({0})", SDL_GetError()));
        return false;
    }
    buffer.reserve(kAheadFrames * 2);
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

size_t SdlAudioBackend::FramesWanted(size_t) {
    // A stereo frame takes 4 bytes, so 4000 queued bytes are 1000 frames.
    size_t queued = SDL_GetQueuedAudioSize(device) / (2 * sizeof(int16_t));
    return queued >= kAheadFrames ? 0 : kAheadFrames - queued;
}

void SdlAudioBackend::Write(const float* samples, size_t frames) {
    buffer.resize(frames * 2);
    for (size_t i = 0; i < frames * 2; ++i)
        buffer[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    SDL_QueueAudio(device, buffer.data(), uint32_t(buffer.size() * sizeof(int16_t)));
}

}  // namespace engine
