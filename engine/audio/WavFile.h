#pragma once
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A 16-bit PCM WAV file written as it goes; the header's sizes are filled in
// when it closes.
class WavWriter {
public:
    // False when the file cannot be made; `error` names it.
    bool Open(const std::string& path, int rate, int channels, std::string& error);
    void Write(const float* samples, size_t count);  // interleaved, in [-1, 1]
    bool Close();  // false when writing failed
    ~WavWriter() { Close(); }

private:
    std::ofstream file;
    uint32_t dataBytes = 0;
    bool open = false;
};

// A 16-bit PCM WAV file read whole (tests, checks of a run's output).
struct WavData {
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;  // interleaved
    static std::optional<WavData> Read(const std::string& path, std::string& error);
};

}  // namespace engine
