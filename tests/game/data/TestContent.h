/*
 * Gives a test its own registry loaded from the shared test content and makes it the current one
 * until the object is destroyed.
 */
#pragma once
#include <string>

#include "engine/assets/Assets.h"
#include "game/app/GameModule.h"

namespace data_test {

// The shared test content set (tests/content), loaded once per test.
inline std::string TestContentRoot() { return std::string(OSTREL_SOURCE_DIR) + "/tests/content"; }

struct TestContent {
    TestContent() {
        Ostrel::RegisterGame();
        loaded = assets.LoadContent();
        engine::Assets::SetCurrent(&assets);
    }
    // Clears the current registry only while it is still this one; one set later by other code
    // stays current.
    ~TestContent() {
        if (engine::Assets::Current() == &assets) engine::Assets::SetCurrent(nullptr);
    }
    template <class T>
    T* Get(const char* id) const {
        return assets.Find<T>(id);
    }
    engine::Assets assets{TestContentRoot()};
    bool loaded = false;
};

}  // namespace data_test
