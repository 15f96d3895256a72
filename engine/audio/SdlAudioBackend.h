#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The sound card through SDL's audio queue, stereo 16-bit at kAudioRate.
// The mixer tops the queue up once a frame to about a tenth of a second
// ahead, so a slow frame does not starve it and a paused game adds little.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // False (after a log line) when no audio device opens.
    bool Open();
    size_t FramesWanted(size_t frameFrames) override;
    void Write(const float* samples, size_t frames) override;

private:
    uint32_t device = 0;
    bool subsystem = false;
    std::vector<int16_t> buffer;
};

}  // namespace engine
