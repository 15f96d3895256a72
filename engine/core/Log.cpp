/*
 * Sends a line to the innermost live LogCapture, if there is one, and then to the console. Info
 * and Error store the line first and leave the console decision to Write, so a silenced line is
 * still captured. The active capture and the two switches are shared by the whole process.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* activeCapture = nullptr;
bool verbose = false;
bool quiet = false;

void Write(LogLevel level, std::string_view text) {
    bool echo = !quiet;
    if (activeCapture) {
        // Quiet outranks a capture that echoes; a capture that does not echo keeps its lines off
        // the console even when quiet is off.
        echo = activeCapture->Echoes() && !quiet;
    }
    if (echo) {
        std::FILE* out = level == LogLevel::Error ? stderr : stdout;
        std::fwrite(text.data(), 1, text.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
}
}  // namespace

void Log::Info(std::string_view text) {
    if (activeCapture) activeCapture->lines.push_back({LogLevel::Info, std::string(text)});
    Write(LogLevel::Info, text);
}

void Log::Error(std::string_view text) {
    if (activeCapture) activeCapture->lines.push_back({LogLevel::Error, std::string(text)});
    Write(LogLevel::Error, text);
}

void Log::Debug(std::string_view text) {
    if (verbose) Info(text);
}

void Log::SetVerbose(bool on) { verbose = on; }
bool Log::Verbose() { return verbose; }
void Log::SetQuiet(bool on) { quiet = on; }

// The outer capture is saved before this one takes over, so the destructor can hand the lines back
// to it; nested captures must end in reverse order.
LogCapture::LogCapture(bool echoLines) : previous(activeCapture), echo(echoLines) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = previous; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const LogLine& line : lines)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const LogLine& line : lines) out.push_back(line.text);
    return out;
}

namespace detail {
// A placeholder is replaced only when it holds digits and its index has an argument: with two
// arguments, "{1}" becomes the second, while "{2}", "{}" and "{x}" are copied as they stand.
// Inserted text is not scanned again.
void FormatInto(std::string& out, std::string_view pattern, const std::vector<std::string>& args) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                bool digits = true;
                size_t index = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') { digits = false; break; }
                    index = index * 10 + size_t(pattern[k] - '0');
                }
                if (digits && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
}
}  // namespace detail

}  // namespace engine
