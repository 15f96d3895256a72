#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// One step down a JSON document: a member by key, or an array element by index.
struct JsonStep {
    static constexpr size_t kNoIndex = size_t(-1);
    std::string key;  // a member when index is kNoIndex
    size_t index = kNoIndex;

    static JsonStep Member(std::string name) { return {std::move(name), kNoIndex}; }
    static JsonStep Element(size_t i) { return {std::string(), i}; }
    bool IsMember() const { return index == kNoIndex; }
};

// "events[3].x" for the path events, 3, x; "(top level)" for none.
std::string JsonPathText(std::span<const JsonStep> path);

// Where the part of `text` named by `path` starts: the key of a member, the
// first character of an element. When the path leads somewhere that is not
// there, the deepest part that is: for a missing field, the element or the
// key of the object that lacks it. `text` is JSON that has parsed (comments allowed); the parser
// keeps no positions, so messages about its values find them here.
size_t JsonOffset(std::string_view text, std::span<const JsonStep> path);

// Line and column (1-based) of a byte offset.
std::pair<int, int> LineColumn(std::string_view text, size_t offset);

}  // namespace engine
