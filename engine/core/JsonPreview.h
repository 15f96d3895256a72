#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A value of bad input as a message shows it: the value itself when it is
// short and shallow, else what kind it is and how big ("an array of 3
// values"). Never walks deeper than a few levels, so a value nested a
// million deep costs nothing and cannot exhaust the stack.
template <class BasicJson>
std::string JsonPreview(const BasicJson& v) {
    constexpr int kDepth = 4;
    constexpr size_t kLength = 80;
    struct Shallow {
        static bool Is(const BasicJson& j, int depth) {
            if (!j.is_structured()) return true;
            if (depth == 0 || j.size() > 16) return false;
            for (const auto& child : j)
                if (!Is(child, depth - 1)) return false;
            return true;
        }
    };
    if (Shallow::Is(v, kDepth)) {
        std::string text = v.dump(-1, ' ', false, BasicJson::error_handler_t::replace);
        if (text.size() <= kLength) return text;
        if (!v.is_structured()) return text.substr(0, kLength) + "...";
    }
    if (v.is_array()) return "an array of " + std::to_string(v.size()) + (v.size() == 1 ? " value" : " values");
    return "an object of " + std::to_string(v.size()) + (v.size() == 1 ? " member" : " members");
}

}  // namespace engine
