#pragma once
#include <string>

namespace engine {

// One problem with authored content or stored text: the file, the place in
// its JSON (a JSON pointer such as "/components/1/maxHealth", or line and
// column for malformed JSON) and what was expected.
struct ContentError {
    std::string file;
    std::string location;
    std::string message;

    std::string Text() const {
        std::string t = file.empty() ? std::string("<text>") : file;
        if (!location.empty()) t += ": " + location;
        return t + ": " + message;
    }
};

}  // namespace engine
