#pragma once
#include <string>

#include "engine/assets/Assets.h"

namespace testing_support {

// Every content error of a load, one line each, for assertion messages.
inline std::string ErrorsOf(const engine::Assets& assets) {
    std::string s;
    for (const auto& e : assets.Errors()) s += e.Text() + "\n";
    return s;
}

}  // namespace testing_support
