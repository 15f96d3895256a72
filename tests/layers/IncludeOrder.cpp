/*
 * Checks include directives against the folder order written in each layer's README. Files are
 * scanned line by line as text, without a preprocessor, and each target is reduced to its folder,
 * whose position in the README list is compared with that of the including file. `CheckIncludes`
 * runs this for the engine, then the game, and then applies a separate rule to the engine's tests.
 * Faults are gathered in one list and nothing stops at the first, apart from a layer whose README
 * gives no order.
 */
#include "IncludeOrder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// One directive: its line, counted from 1, and the path between the quotes or brackets.
struct Include {
    int line;
    std::string target;
};

// Reads past leading blanks; true when `word` follows (and is consumed).
bool Take(std::string_view& s, std::string_view word) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    // The blanks skipped above stay consumed even when the word does not match. Callers that try
    // one word after another rely only on the word itself being left in place.
    if (s.substr(0, word.size()) != word) return false;
    s.remove_prefix(word.size());
    return true;
}

// The target of an include directive on this line ("engine/core/Log.h"), or empty.
std::string IncludeTarget(std::string_view s) {
    // Each `Take` skips blanks, so "#  include <a.h>" matches as well. A line starting with "//"
    // does not, but a directive inside a block comment or a disabled #if still counts.
    if (!Take(s, "#") || !Take(s, "include")) return {};
    // Picks the closing mark that fits the opening one; 0 means neither was found, as in an
    // include of a macro, and gives an empty result.
    char close = Take(s, "\"") ? '"' : Take(s, "<") ? '>' : 0;
    size_t end = close ? s.find(close) : std::string_view::npos;
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end));
}

// A file that cannot be opened yields no lines and so an empty list, not an error.
std::vector<Include> IncludesOf(const fs::path& file) {
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line)
        if (std::string target = IncludeTarget(text); !target.empty()) found.push_back({line, target});
    return found;
}

// The name of a list item such as "3. `render` - drawing", or empty.
std::string ItemName(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    size_t digits = 0;
    while (digits < s.size() && std::isdigit(static_cast<unsigned char>(s[digits]))) ++digits;
    if (digits == 0) return {};
    s.remove_prefix(digits);
    // A blank must stand between the dot and the backtick: "1. `core` - basics" gives "core",
    // while "1.`core`" gives nothing.
    if (!Take(s, ".") || s.empty() || !std::isspace(static_cast<unsigned char>(s.front())) || !Take(s, "`")) return {};
    size_t end = s.find('`');
    if (end == 0 || end == std::string_view::npos) return {};
    std::string_view name = s.substr(0, end);
    // Only letters, digits and underscores make a name, so an item such as `engine/core` is passed
    // over.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
    return std::string(name);
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl";
}

// With start position 0, `rfind` can only match at the very beginning and does not search the rest
// of the string.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// "render" for "engine/render/Camera.h" under layer "engine".
std::string FolderOf(const std::string& path, const std::string& layer) {
    // `path` must begin with the layer and a slash; the extra 1 drops that slash. A file directly
    // in the layer, such as "engine/a.h", has no folder and gives an empty string.
    std::string rest = path.substr(layer.size() + 1);
    size_t slash = rest.find('/');
    return slash == std::string::npos ? std::string() : rest.substr(0, slash);
}

// Position 0 is the bottom folder, and -1 means the name is not listed. With a duplicate the first
// entry counts.
int IndexOf(const std::vector<std::string>& order, const std::string& name) {
    auto it = std::find(order.begin(), order.end(), name);
    return it == order.end() ? -1 : int(it - order.begin());
}

std::vector<fs::path> SourcesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the fault list the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Where(const fs::path& tree, const fs::path& file, int line) {
    return fs::relative(file, tree).generic_string() + ":" + std::to_string(line);
}

void CheckLayer(const fs::path& tree, const std::string& layer, std::vector<IncludeFault>& faults) {
    const fs::path dir = tree / layer;
    // A tree without this layer is not at fault.
    if (!fs::is_directory(dir)) return;
    const std::string readme = layer + "/README.md";
    const std::vector<std::string> order = ReadLayerOrder(tree / readme);
    // Stops here, since with no order every folder and every include across folders would be
    // reported too.
    if (order.empty()) {
        faults.push_back({readme, "lists no folders in order: write them as a numbered list (\"1. `name`\"), bottom first"});
        return;
    }
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders)
        if (IndexOf(order, folder) < 0)
            faults.push_back({layer + "/" + folder, "is not in the order of " + readme + ": add it where its includes place it"});

    for (const fs::path& file : SourcesUnder(dir)) {
        const std::string from = FolderOf(fs::relative(file, tree).generic_string(), layer);
        // -1 for a file directly in the layer or in an unlisted folder.
        const int fromIndex = IndexOf(order, from);
        for (const Include& inc : IncludesOf(file)) {
            if (layer == "engine" && StartsWith(inc.target, "game/"))
                faults.push_back({Where(tree, file, inc.line), "includes " + inc.target + ": the engine never includes the game"});
            // Drops standard headers and, for the game, includes of the engine, which are allowed
            // from any game folder.
            if (!StartsWith(inc.target, layer + "/")) continue;
            const std::string to = FolderOf(inc.target, layer);
            if (to == from) continue;
            const int toIndex = IndexOf(order, to);
            // With core, render, ui as 0, 1, 2, render including ui is a fault (2 > 1) and ui
            // including core is not. When the including file has index -1 the comparison is
            // skipped, so an unlisted folder is reported once above and not again for each
            // include.
            if (toIndex < 0)
                faults.push_back({Where(tree, file, inc.line), "includes " + inc.target + ", but " + layer + "/" + to +
                                                                   " is not in the order of " + readme});
            else if (fromIndex >= 0 && toIndex > fromIndex)
                faults.push_back({Where(tree, file, inc.line),
                                  "includes " + inc.target + ": " + to + " sits above " + from + " in " + readme});
        }
    }
}

// The engine's tests link the engine alone, so neither they nor the shared
// test headers they use may reach into the game.
void CheckEngineTests(const fs::path& tree, std::vector<IncludeFault>& faults) {
    const fs::path dir = tree / "tests/engine";
    if (!fs::is_directory(dir)) return;
    const std::string hint = ": engine tests do not use the game (the test belongs under tests/game, or the piece in the engine)";
    for (const fs::path& file : SourcesUnder(dir)) {
        for (const Include& inc : IncludesOf(file)) {
            if (StartsWith(inc.target, "game/")) {
                faults.push_back({Where(tree, file, inc.line), "includes " + inc.target + hint});
                continue;
            }
            if (!StartsWith(inc.target, "support/")) continue;
            // Follows shared headers one level only, with the path taken from "tests". The fault
            // is placed at the test's own include line, since that is what pulled the game in.
            for (const Include& inner : IncludesOf(tree / "tests" / inc.target))
                if (StartsWith(inner.target, "game/"))
                    faults.push_back({Where(tree, file, inc.line),
                                      "includes " + inc.target + ", which includes " + inner.target + hint});
        }
    }
}

}  // namespace

std::vector<std::string> ReadLayerOrder(const fs::path& readme) {
    std::vector<std::string> order;
    std::ifstream in(readme);
    std::string text;
    // The order is that of the lines; the numbers themselves are not compared. Matching items from
    // anywhere in the file are joined into one list.
    while (std::getline(in, text))
        if (std::string name = ItemName(text); !name.empty()) order.push_back(name);
    return order;
}

std::vector<IncludeFault> CheckIncludes(const fs::path& tree) {
    std::vector<IncludeFault> faults;
    CheckLayer(tree, "engine", faults);
    CheckLayer(tree, "game", faults);
    CheckEngineTests(tree, faults);
    return faults;
}
