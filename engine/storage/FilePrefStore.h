#pragma once
#include <map>
#include <string>

#include "engine/storage/PrefStore.h"

namespace engine {

// The preference store of a real run: <data-dir>/prefs.json, one JSON object
// whose members are the keys and whose values are the stored strings.
//
// * The folder is created when missing.
// * Every SetString that changes a value rewrites the file atomically and
//   durably (WriteFileAtomic) before it returns; after a failed write the
//   next SetString writes again, even of an unchanged value.
// * The file holds UTF-8 text; bytes of a value that are not UTF-8 are
//   stored as replacement characters (and an error line says so).
// * A file that cannot be read or parsed, a folder in its place and a file
//   larger than 4 MiB (not read at all) are moved aside as
//   "prefs.json.broken-YYYYMMDD-HHMMSS", an error line names both files, and
//   the store starts empty: the game stays playable and the old bytes stay on
//   disk. If it cannot even be moved, the store never writes over it and
//   keeps its values in memory only.
class FilePrefStore : public PrefStore {
public:
    explicit FilePrefStore(const std::string& dataDirectory);

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;

    const std::string& Path() const { return path; }
    // Where an unreadable file was moved this run (empty if none).
    const std::string& MovedAside() const { return movedAside; }
    bool WritesToDisk() const { return writable; }

private:
    void Read();
    void MoveAside(const std::string& reason);
    std::string Utf8Text(std::string_view key, std::string_view value) const;
    bool Save();

    std::string path;
    std::string movedAside;
    std::map<std::string, std::string, std::less<>> values;
    bool writable = true;
    bool fileIsCurrent = true;  // false after a failed save: the next set writes even an unchanged value
};

}  // namespace engine
