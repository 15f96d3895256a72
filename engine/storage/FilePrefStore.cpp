/*
 * Keeps the preferences in a map and mirrors them to prefs.json. The constructor prepares the
 * folder and loads the file once; from then on lookups are answered from the map, and SetString
 * updates it and writes the whole file again. Two flags steer the writing: writable turns false
 * when the folder cannot be made or a bad file cannot be moved away, and fileIsCurrent remembers
 * whether the last save succeeded.
 */
#include "engine/storage/FilePrefStore.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace fs = std::filesystem;

namespace engine {

FilePrefStore::FilePrefStore(const std::string& dataDirectory) : path((fs::path(dataDirectory) / "prefs.json").string()) {
    std::error_code ec;
    fs::create_directories(dataDirectory, ec);
    if (ec) {
        Log::Error(Format("Cannot create the data folder {0} ({1}); settings and progress are not saved this run",
                          dataDirectory, ec.message()));
        // Without a folder there is nothing to load or save, so Read is skipped and values live in
        // the map until the process ends.
        writable = false;
        return;
    }
    // Must come after the path is set and before the first save, which uses the same temporary
    // name. The result in ec is ignored, since having no leftover is the normal case.
    fs::remove(AtomicTempPath(path), ec);  // a write that never finished; prefs.json is the last good one
    Read();
}

namespace {
// Preferences are a few kilobytes; a file far larger is not ours, or is
// damaged, and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(4) << 20;
}  // namespace

// Fills the map from the file, or leaves it empty and hands the file to MoveAside. The checks run
// from cheap to costly: kind, size, opening, parsing, then the shape of the JSON.
void FilePrefStore::Read() {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // No file yet means a first run: the store starts empty and stays writable.
    if (!fs::exists(status)) return;
    if (fs::is_directory(status)) return MoveAside("it is a folder, not a file");
    const std::uintmax_t size = fs::file_size(path, ec);
    // The limit is 4 << 20 = 4194304 bytes; a file of exactly that size is still read, one byte
    // more is moved aside.
    if (!ec && size > kMaxFileBytes)
        return MoveAside(Format("it is {0} bytes, more than the {1} MiB a preference file may hold; it was not read",
                                size, kMaxFileBytes >> 20));
    std::ifstream in(path, std::ios::binary);
    if (!in) return MoveAside("it cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return MoveAside("it cannot be read");
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error&) {
        return MoveAside("it is not valid JSON");
    } catch (const nlohmann::json::out_of_range&) {
        return MoveAside("it holds a number out of the range JSON numbers can be read in");
    }
    if (!json.is_object()) return MoveAside("it is not a JSON object");
    // Checks the whole object before storing anything, so a bad member late in the file cannot
    // leave the map half filled.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!it->is_string()) return MoveAside("the value of \"" + it.key() + "\" is not a string");
    for (auto it = json.begin(); it != json.end(); ++it) values[it.key()] = it->get<std::string>();
}

// Renames the unusable file out of the way, so that the next save cannot replace its bytes.
void FilePrefStore::MoveAside(const std::string& reason) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string aside = path + ".broken-" + stamp;
    std::error_code ec;
    // The stamp counts whole seconds and a rename would replace an existing file, so a taken name
    // gets "-1", then "-2" and so on until one is free.
    for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".broken-" + stamp + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        // The bad file still sits at path, and a save would rename over it; clearing the flag
        // keeps SetString away from the disk.
        writable = false;
        Log::Error(Format("Preference file {0} is unusable ({1}) and could not be moved aside to {2} ({3}); "
                          "starting empty and leaving it untouched",
                          path, reason, aside, ec.message()));
        return;
    }
    movedAside = aside;
    Log::Error(Format("Preference file {0} is unusable ({1}); kept it as {2} and started empty", path, reason, aside));
}

bool FilePrefStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

std::string FilePrefStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values.find(key);
    return it == values.end() ? std::string(fallback) : it->second;
}

// Updates the map first and then the file, so a failed save still leaves the new value readable in
// this run.
void FilePrefStore::SetString(std::string_view key, std::string_view value) {
    std::string stored = Utf8Text(key, value);
    auto it = values.find(key);
    // Compares the converted text, not the raw input: a value with invalid bytes, set twice,
    // matches the second time and needs no second write.
    if (it != values.end() && it->second == stored && fileIsCurrent) return;  // the file already holds it
    values[std::string(key)] = std::move(stored);
    if (writable) fileIsCurrent = Save();
}

// Returns the value unchanged if JSON can hold it. A trial dump finds out: the library throws
// type_error on bytes that are not UTF-8. The fallback dumps with replacement characters and
// parses that back, so the map holds the same text a later run will load.
std::string FilePrefStore::Utf8Text(std::string_view key, std::string_view value) const {
    using nlohmann::json;
    std::string text(value);
    try {
        (void)json(text).dump();
        return text;
    } catch (const json::type_error&) {
        // The file is JSON, which holds UTF-8 only: keep what the file can hold, in memory too.
        text = json::parse(json(text).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
        Log::Error(Format("Preference \"{0}\" in {1} is not UTF-8 text; its other bytes are stored as replacement characters",
                          json(std::string(key)).dump(-1, ' ', false, json::error_handler_t::replace), path));
        return text;
    }
}

// Writes the complete map each time, since the file is replaced as a whole. The replace handler
// matters for keys, which have not gone through Utf8Text and would otherwise make dump throw.
bool FilePrefStore::Save() {
    nlohmann::json json = nlohmann::json::object();
    for (auto& [k, v] : values) json[k] = v;
    std::string error;
    if (WriteFileAtomic(path, json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n", &error)) {
#ifdef __EMSCRIPTEN__
        // A page's data folder is a copy in memory of the browser's storage
        // (web/page.js); the save is kept once the copy is written back.
        EM_ASM(Module.syncDataFolder());
#endif
        return true;
    }
    Log::Error(Format("Could not save preferences: {0}", error));
    return false;
}

}  // namespace engine
