#pragma once
#include <string>

namespace crash_tools {

// The stored text of counter value `n`: "n:" and a filler of 16 KiB made
// from n, so that no two values share their bytes past the number.
inline std::string CounterValue(long long n) {
    std::string text = std::to_string(n) + ":";
    unsigned long long x = static_cast<unsigned long long>(n) * 0x9E3779B97F4A7C15ull + 1;
    while (text.size() < 16384) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        text += char('a' + x % 26);
    }
    return text;
}

// The counter a stored text holds, or -1 when the text is no whole value.
inline long long CounterOf(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 18) return -1;
    for (size_t i = 0; i < colon; ++i)
        if (text[i] < '0' || text[i] > '9') return -1;
    const long long n = std::stoll(text.substr(0, colon));
    return CounterValue(n) == text ? n : -1;
}

}  // namespace crash_tools
