#pragma once
#include <string>
#include <string_view>

namespace engine {

// Key-value store of strings that outlives the process (the saved game lives
// under one key). The process makes one store, which becomes Current();
// FilePrefStore keeps it in <data-dir>/prefs.json, MemoryPrefStore in memory
// (tests).
class PrefStore {
public:
    PrefStore() {
        if (!current) current = this;
    }
    virtual ~PrefStore() {
        if (current == this) current = nullptr;
    }
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    static PrefStore* Current() { return current; }
    static void SetCurrent(PrefStore* store) { current = store; }

    virtual bool HasKey(std::string_view key) const = 0;
    // The stored string, or `fallback` when the key is absent.
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    // Stores the string; for a file store it is on disk when this returns.
    virtual void SetString(std::string_view key, std::string_view value) = 0;

private:
    static inline PrefStore* current = nullptr;
};

}  // namespace engine
