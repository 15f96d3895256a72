#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/FieldJson.h"
#include "engine/assets/ResourcePaths.h"

namespace engine {

class Assets;

// Passed to Asset::Load: the file being read, its errors, and access to the
// other assets of the load.
class AssetLoader : public FieldReadContext {
public:
    AssetLoader(Assets& assets, std::string file, std::vector<ContentError>& errors);
    Asset* FindAsset(std::string_view id) override;
    // An asset whose own Load must have finished first (a template's base).
    // Reports a missing id or a cycle at `location` and returns nullptr.
    Asset* Require(std::string_view id, const std::string& location);
    Assets& GetAssets() { return assets; }

private:
    Assets& assets;
};

// The loaded content: every asset by its stable id (its path under the
// content root without ".json", e.g. "stages/meadow_2").
//
// Loading has two phases so files may refer to each other in any order and in
// cycles: first every file is parsed and its asset created (empty) under its
// id; then every asset reads its fields, when every id already resolves.
// Problems never stop a load: each is recorded as a ContentError (file, JSON
// location, what was expected) and the load goes on with the rest.
class Assets {
public:
    explicit Assets(std::string contentRoot = DefaultContentRoot());
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The registry the game reads through (set by the first one made).
    static Assets* Current() { return current; }
    static void SetCurrent(Assets* assets) { current = assets; }
    // The content folder the running binary finds (see FindContentRoot).
    static std::string DefaultContentRoot();
    const std::string& Root() const { return root; }

    // Reads every .json file under the root (other files are left alone) and
    // resolves them. True when the content is clean; Errors() lists every
    // problem found (the caller prints them).
    bool LoadContent();
    // Adds one file's text under an id (tests, tools); Resolve() finishes it.
    void AddText(std::string id, std::string_view text, std::string file = {});
    // Second phase for everything added since the last call. True when clean.
    bool Resolve();
    const std::vector<ContentError>& Errors() const { return errors; }

    Asset* Find(std::string_view id) const;
    template <class T>
    T* Find(std::string_view id) const {
        return dynamic_cast<T*>(Find(id));
    }
    // By resource path (ResourcePaths.h): Load<Template>("Prefabs/UI/Healthbar").
    template <class T>
    T* Load(std::string_view resourcePath) const {
        return Find<T>(ResourceId(resourcePath));
    }
    // Every asset of a class under a resource path, in id order:
    // LoadAll<ScriptableStage>("Stages").
    template <class T>
    std::vector<T*> LoadAll(std::string_view resourcePath) const {
        std::vector<T*> out;
        ForEachUnder(ResourceId(resourcePath), [&](Asset* a) {
            if (T* t = dynamic_cast<T*>(a)) out.push_back(t);
        });
        return out;
    }
    size_t Count() const { return entries.size(); }
    std::vector<std::string> Ids() const;

private:
    friend class AssetLoader;
    enum class State { Created, Loading, Loaded };
    struct Entry {
        std::string file;
        Json json;  // the parsed file, until its asset has read it
        std::unique_ptr<Asset> asset;
        State state = State::Created;
    };

    void LoadEntry(const std::string& id, Entry& entry);
    void ForEachUnder(const std::string& folder, const std::function<void(Asset*)>& fn) const;

    static inline Assets* current = nullptr;
    std::string root;
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::string> pending;
    std::vector<std::string> loadingStack;  // ids whose Load is running, for cycle messages
    std::vector<ContentError> errors;
};

// Prints every content error (one line each, to standard error) and a summary
// line; returns the process exit code: 0 when clean, 1 otherwise. Used by
// `ostrel --validate` and by a normal start whose content is broken.
int ReportContent(const Assets& assets);

}  // namespace engine
