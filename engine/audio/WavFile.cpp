/*
 * Writes and reads 16-bit PCM WAV files byte by byte in little-endian order, whatever the host's
 * own order. The writer goes through Open, Write and Close: Open puts down a 44-byte header with
 * empty sizes, Write counts the bytes it appends, and Close seeks back to fill the sizes in. The
 * reader loads the whole file and walks its chunks, so the format and data need not sit at fixed
 * offsets.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

void Put32(std::ofstream& f, uint32_t v) {
    char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    f.write(b, 4);
}
void Put16(std::ofstream& f, uint16_t v) {
    char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    f.write(b, 2);
}
// The top byte is cast before its shift, since 128 or more shifted by 24 does not fit a signed
// int.
uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Get16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

bool WavWriter::Open(const std::string& path, int rate, int channels, std::string& error) {
    file.open(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = path + ": cannot write the audio file";
        return false;
    }
    file.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36 while there is no data.
    Put32(file, 36);
    file.write("WAVEfmt ", 8);
    Put32(file, 16);
    Put16(file, 1);  // PCM
    Put16(file, uint16_t(channels));
    Put32(file, uint32_t(rate));
    Put32(file, uint32_t(rate * channels * 2));
    Put16(file, uint16_t(channels * 2));
    Put16(file, 16);
    file.write("data", 4);
    Put32(file, 0);
    open = true;
    dataBytes = 0;
    return true;
}

// Here count is in single samples, not frames, so a stereo caller passes twice its frame count.
// Before Open succeeds the call does nothing.
void WavWriter::Write(const float* samples, size_t count) {
    if (!open) return;
    for (size_t i = 0; i < count; ++i) {
        // Clamping comes first so the scaled value fits 16 bits: 1 becomes 32767, -1 becomes
        // -32767, 0.5 rounds to 16384.
        long v = std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
        Put16(file, uint16_t(int16_t(v)));
    }
    dataBytes += uint32_t(count * 2);
}

// A second call does nothing and returns true, so the destructor may follow an explicit Close.
bool WavWriter::Close() {
    if (!open) return true;
    open = false;
    // Offsets 4 and 40 are the two size fields of the header Open wrote; a change to that layout
    // must change them too.
    file.seekp(4);
    Put32(file, 36 + dataBytes);
    file.seekp(40);
    Put32(file, dataBytes);
    file.close();
    // Stream errors stick, so a failure in an earlier Write, which reports nothing itself, shows
    // up here.
    return !file.fail();
}

std::optional<WavData> WavData::Read(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open";
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
        error = path + ": not a WAV file";
        return std::nullopt;
    }
    WavData out;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = Get32(&bytes[at + 4]);
        const unsigned char* body = &bytes[at + 8];
        size_t available = bytes.size() - (at + 8);
        if (!std::memcmp(&bytes[at], "fmt ", 4) && size >= 16 && available >= 16) {
            if (Get16(body) != 1 || Get16(body + 14) != 16) {
                error = path + ": only 16-bit PCM is read";
                return std::nullopt;
            }
            out.channels = Get16(body + 2);
            out.rate = int(Get32(body + 4));
        } else if (!std::memcmp(&bytes[at], "data", 4)) {
            // The stated size may exceed what the file holds, so a cut-off file yields the samples
            // that are there.
            size_t n = std::min<size_t>(size, available) / 2;
            out.samples.resize(n);
            for (size_t i = 0; i < n; ++i) out.samples[i] = int16_t(Get16(body + 2 * i));
        }
        at += 8 + size + (size & 1);
    }
    // Zero channels means no usable format chunk was met. A file without a data chunk still
    // succeeds, with no samples.
    if (out.channels == 0) {
        error = path + ": no format chunk";
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
