#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Plain one-line logging: information to standard output, errors to standard
// error. While a LogCapture is alive every line also lands in it (tests read
// them); captures nest, the innermost one receives the lines.
class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    // Lines below the information level are dropped unless verbose is on.
    static void Debug(std::string_view text);
    static void SetVerbose(bool on);
    static bool Verbose();
    // Silences the console (captures still receive lines); used by tests and benchmarks.
    static void SetQuiet(bool on);
};

class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    std::vector<std::string> Texts() const;
    void Clear() { lines.clear(); }
    bool Echoes() const { return echo; }

private:
    friend class Log;
    std::vector<LogLine> lines;
    LogCapture* previous = nullptr;
    bool echo = false;
};

// Replaces {0}, {1}, ... with the streamed arguments: Format("{0} to {1}", a, b).
namespace detail {
void FormatInto(std::string& out, std::string_view pattern, const std::vector<std::string>& args);
template <class T>
std::string ToText(const T& value) {
    std::ostringstream s;
    s << value;
    return s.str();
}
}  // namespace detail

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::vector<std::string> texts{detail::ToText(args)...};
    std::string out;
    detail::FormatInto(out, pattern, texts);
    return out;
}

}  // namespace engine
