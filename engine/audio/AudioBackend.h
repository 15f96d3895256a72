#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Where the mixed sound goes: the sound card, nowhere, or both plus a file.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Stereo frames the device wants now, given that `frameFrames` frames of
    // game time passed (a headless run takes exactly those).
    virtual size_t FramesWanted(size_t frameFrames) { return frameFrames; }
    // `frames` stereo frames, interleaved, in [-1, 1].
    virtual void Write(const float* samples, size_t frames) = 0;
    // A sound effect or a music loop started (by name).
    virtual void Played(const std::string& name) { (void)name; }
};

// The backend of headless runs: the sound goes nowhere, but what was played
// is kept, in order, for tests.
class NullAudioBackend : public AudioBackend {
public:
    void Write(const float*, size_t frames) override { framesWritten += frames; }
    void Played(const std::string& name) override { played.push_back(name); }

    std::vector<std::string> played;
    size_t framesWritten = 0;
};

}  // namespace engine
