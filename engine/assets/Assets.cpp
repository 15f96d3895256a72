/*
 * Loads JSON content into a registry of assets in two phases. AddText parses one text, creates an
 * empty asset of the named type and queues its id; Resolve then has each queued asset read its
 * fields through an AssetLoader. When one asset needs another finished first, Require loads it on
 * the spot, and the entry's state together with the loading stack reveals cycles. Problems are
 * appended to one shared error list, and callers judge success by whether that list grew.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/ContentFiles.h"
#include "engine/assets/ContentRoot.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// "line 3, column 7" of a byte offset (1-based, as editors count).
std::string LineColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its prefix and position (we give our own).
std::string ParseMessage(const std::string& what) {
    size_t p = what.find("column ");
    if (p != std::string::npos) p = what.find(": ", p);
    if (p == std::string::npos) p = what.find("] ");
    return p == std::string::npos ? what : what.substr(p + 2);
}

// Arrays and objects may nest this deep in a content file. Deeper text is
// refused as a whole, so nothing that walks content recursively (merging,
// copying, messages) can run out of stack on it.
constexpr int kMaxNesting = 128;

// Whether arrays and objects nest more than `levels` deep in `j`; if so, `at`
// ends as the JSON pointer of the first place that does.
bool TooDeep(const Json& j, int levels, std::string& at) {
    // Plain values never count as a level. With `levels` 1, {"a": []} is too deep: the inner array
    // is reached with 0 left, even though it is empty. The path is built while the calls return,
    // each putting its own key or index in front, here "/a". The recursion goes no deeper than the
    // limit it checks.
    if (!j.is_structured()) return false;
    if (levels == 0) return true;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (TooDeep(*it, levels - 1, at)) return at.insert(0, "/" + it.key()), true;
    } else {
        for (size_t i = 0; i < j.size(); ++i)
            if (TooDeep(j[i], levels - 1, at)) return at.insert(0, "/" + std::to_string(i)), true;
    }
    return false;
}

std::string KnownTypes() {
    std::string names;
    for (const std::string& n : AssetTypes::Names()) names += (names.empty() ? "" : ", ") + n;
    return "known types: " + names;
}

}  // namespace

// `file` and `errors` belong to the base class. The list is held by pointer, so it must outlive
// the loader.
AssetLoader::AssetLoader(Assets& assets, std::string fileName, std::vector<ContentError>& errorList)
    : assets(assets) {
    file = std::move(fileName);
    errors = &errorList;
}

// The asset found may not have read its fields yet. That is enough to store a pointer; use Require
// when its contents are needed.
Asset* AssetLoader::FindAsset(std::string_view id) { return assets.Find(id); }

Asset* AssetLoader::Require(std::string_view id, const std::string& location) {
    auto it = assets.entries.find(id);
    if (it == assets.entries.end() || !it->second.asset) {
        Error(location, "no asset has the id \"" + std::string(id) + "\"");
        return nullptr;
    }
    Assets::Entry& e = it->second;
    // An entry still in this state is further up the running chain of loads, so waiting for it
    // would never end. The message starts at its first place in the stack: with c, a and b loading
    // and b asking for a, it reads "a -> b -> a" and leaves c out.
    if (e.state == Assets::State::Loading) {
        std::string chain;
        auto start = std::find(assets.loadingStack.begin(), assets.loadingStack.end(), it->first);
        for (auto s = start; s != assets.loadingStack.end(); ++s) chain += *s + " -> ";
        Error(location, "a cycle of template bases: " + chain + it->first);
        return nullptr;
    }
    // Loads it ahead of its turn; Resolve later skips it because its state has moved on. A base
    // that recorded errors of its own is still returned.
    if (e.state == Assets::State::Created) assets.LoadEntry(it->first, e);
    return e.asset.get();
}

void Asset::Load(const Json& json, AssetLoader& loader) {
    ReadFields(json, [this](FieldVisitor& v) { Fields(v); }, loader, "", true, {"type"});
}

// Template is registered here so that the type is known before the first AddText.
Assets::Assets(std::string contentRoot) : root(std::move(contentRoot)) {
    AssetTypes::Register<Template>("Template");
    if (!current) current = this;
}

// Clears the pointer only if it is this registry; no other one takes its place.
Assets::~Assets() {
    if (current == this) current = nullptr;
}

std::string Assets::DefaultContentRoot() { return FindContentRoot(BinaryDir()); }

bool Assets::LoadContent() {
    // Errors from earlier calls stay in the list, so the result compares sizes instead of testing
    // for empty.
    size_t before = errors.size();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        errors.push_back({root, "",
                          fs::exists(root, ec)
                              ? "this is a file, not a folder; the content is a folder of JSON files (set it with --content DIR)"
                              : "the content folder does not exist (set it with --content DIR)"});
        return false;
    }
    for (const fs::path& path : ListContentFiles(root, errors)) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in.good() && !in.eof()) {
            errors.push_back({path.string(), "", "cannot read the file"});
            continue;
        }
        // The id is where the file stands under the root, a linked file included
        // (resolving the link would name its target, outside the root).
        std::string id = path.lexically_relative(root).replace_extension().generic_string();
        AddText(id, text.str(), path.string());
    }
    // Runs even when some files failed, so the remaining assets still load and report their own
    // problems.
    Resolve();
    return errors.size() == before;
}

// Either adds both an entry and a pending id, or records one error and adds nothing. For a
// duplicate id the text read first stays.
void Assets::AddText(std::string id, std::string_view text, std::string file) {
    if (file.empty()) file = id + ".json";
    auto existing = entries.find(id);
    if (existing != entries.end()) {
        errors.push_back({file, "", "duplicate id \"" + id + "\" (already read from " + existing->second.file + ")"});
        return;
    }
    Json json;
    try {
        // Exceptions are on, as the handlers below depend on them. parse_error comes first because
        // it alone carries a byte position.
        json = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        errors.push_back({file, LineColumn(text, e.byte), "malformed JSON: " + ParseMessage(e.what())});
        return;
    } catch (const Json::exception& e) {  // a number too large for a double
        errors.push_back({file, "", "malformed JSON: " + ParseMessage(e.what())});
        return;
    }
    if (std::string deep; TooDeep(json, kMaxNesting, deep)) {
        errors.push_back({file, deep, "arrays and objects nested more than " + std::to_string(kMaxNesting) +
                                          " levels deep; the file was not read"});
        return;
    }
    auto type = json.is_object() ? json.find("type") : json.end();
    // The tests run in this order so that `type` is read only when it points at a member.
    if (!json.is_object() || type == json.end() || !type->is_string()) {
        errors.push_back({file, "/type", "expected an object whose \"type\" names its asset type"});
        return;
    }
    const AssetType* assetType = AssetTypes::Find(type->get<std::string>());
    if (!assetType) {
        errors.push_back({file, "/type", "unknown asset type \"" + type->get<std::string>() + "\" (" + KnownTypes() + ")"});
        return;
    }
    Entry e;
    e.file = std::move(file);
    e.json = std::move(json);
    e.asset = assetType->make();
    e.asset->id = id;
    e.asset->typeName = assetType->name;
    // The id is copied here and moved on the next line; swapping the two would store the entry
    // under a moved-from string.
    entries.emplace(id, std::move(e));
    pending.push_back(std::move(id));
}

bool Assets::Resolve() {
    size_t before = errors.size();
    std::vector<std::string> work;
    // Takes the queue over before the loop, so an id added while an asset loads waits for the next
    // call and cannot disturb the iteration.
    work.swap(pending);
    for (const std::string& id : work) {
        auto it = entries.find(id);
        if (it != entries.end() && it->second.state == State::Created) LoadEntry(it->first, it->second);
    }
    return errors.size() == before;
}

void Assets::LoadEntry(const std::string& id, Entry& e) {
    // State and stack must be set before Load runs, because a nested Require reads both to detect
    // a cycle.
    e.state = State::Loading;
    loadingStack.push_back(id);
    AssetLoader loader(*this, e.file, errors);
    e.asset->Load(e.json, loader);
    loadingStack.pop_back();
    e.state = State::Loaded;
    // References into this JSON end here, so a Load override must not keep any.
    e.json = Json();  // what an asset keeps of its text, it copied
}

Asset* Assets::Find(std::string_view id) const {
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : it->second.asset.get();
}

std::vector<std::string> Assets::Ids() const {
    std::vector<std::string> out;
    for (auto& [id, e] : entries) out.push_back(id);
    return out;
}

void Assets::ForEachUnder(const std::string& folder, const std::function<void(Asset*)>& fn) const {
    // The slash keeps "stages" from matching "stages_old/x". Ids are sorted, so the matches lie
    // side by side from lower_bound on, and the first mismatch ends the walk. An empty folder
    // visits every asset.
    std::string prefix = folder.empty() ? "" : folder + "/";
    for (auto it = entries.lower_bound(prefix); it != entries.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        fn(it->second.asset.get());
    }
}

// Covers everything the registry has recorded so far, not just its latest load.
int ReportContent(const Assets& assets) {
    for (const ContentError& e : assets.Errors()) Log::Error(e.Text());
    if (assets.Errors().empty()) {
        Log::Info(Format("Content is clean: {0} assets in {1}", assets.Count(), assets.Root()));
        return 0;
    }
    Log::Error(Format("{0} content error(s) in {1}", assets.Errors().size(), assets.Root()));
    return 1;
}

}  // namespace engine
