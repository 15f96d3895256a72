/*
 * Implements the preference store on a plain map with no file behind it. A counter of SetString
 * calls lets a test check how often its subject saves.
 */
#pragma once
#include <map>
#include <string>

#include "engine/storage/PrefStore.h"

namespace engine {

// A preference store that lives only as long as the object (tests, tools).
class MemoryPrefStore : public PrefStore {
public:
    bool HasKey(std::string_view key) const override { return values.find(key) != values.end(); }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        auto it = values.find(key);
        return it == values.end() ? std::string(fallback) : it->second;
    }
    void SetString(std::string_view key, std::string_view value) override {
        // Overwrites an existing key.
        values[std::string(key)] = std::string(value);
        // Counts calls, not changes: setting the same value twice adds 2, where FilePrefStore
        // would skip the second write.
        ++writes;
    }
    int Writes() const { return writes; }

private:
    std::map<std::string, std::string, std::less<>> values;
    int writes = 0;
};

}  // namespace engine
