/*
 * Checks the way from a path of member and element steps to an offset in JSON text, and from there
 * to the path text and the line and column a message shows. A step that can't be followed yields
 * the nearest place reached before it, and a text that breaks off must still yield an offset
 * within it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/JsonLocation.h"

using namespace engine;

namespace {

JsonStep M(const char* key) { return JsonStep::Member(key); }
JsonStep E(size_t index) { return JsonStep::Element(index); }

TEST(JsonLocation, FindsThePlaceOfAPathPastWhatCouldMisleadAScan) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<JsonStep> path;
        // A member is found at the opening quote of its key, an element at the first character of
        // its value.
        const char* startsWith;  // the text at the offset found
    } cases[] = {
        {"a member's key", R"({"a": 1, "b": {"c": 2, "d": 3}})", {M("b"), M("d")}, R"("d": 3)"},
        {"an element past strings with brackets and escaped quotes", R"(["x\"]", {"k": "[{,"}, 7])", {E(2)}, "7]"},
        {"an element past comments", "[ /* ], */ 1, // ]\n 22]", {E(1)}, "22]"},
        {"deep in nested arrays", "[[1, 2], [3, [44, 5]]]", {E(1), E(1), E(0)}, "44"},
        {"a missing member: the object without it", R"({"events": [{"x": 1}, {"y": 2}]})", {M("events"), E(1), M("x")},
         R"({"y")"},
        {"an index past the end: the array", R"({"a": [1, 2]})", {M("a"), E(5)}, R"("a")"},
        {"a member of a number: the number's key", R"({"a": 17})", {M("a"), M("b")}, R"("a")"},
        {"no path: the top value", "  \n {}", {}, "{}"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        size_t at = JsonOffset(text, c.path);
        // Fatal, because substr throws when the offset lies beyond the text's size.
        ASSERT_LE(at, text.size()) << c.name;
        EXPECT_EQ(text.substr(at, std::string(c.startsWith).size()), c.startsWith) << c.name;
    }
}

TEST(JsonLocation, AnUnfinishedTextEndsTheWalk) {
    for (const char* text : {R"({"a": [1, "x)", R"({"a": {"b": [)", "[/* never closed", R"({"a)"})
        EXPECT_LE(JsonOffset(text, std::vector<JsonStep>{M("a"), E(3), M("b")}), std::string(text).size()) << text;
}

TEST(JsonLocation, PathsAndLinesReadAsInMessages) {
    EXPECT_EQ(JsonPathText(std::vector<JsonStep>{M("events"), E(3), M("x")}), "events[3].x");
    EXPECT_EQ(JsonPathText({}), "(top level)");
    EXPECT_EQ(LineColumn("ab\ncd\ne", 4), std::make_pair(2, 2));
    EXPECT_EQ(LineColumn("ab", 0), std::make_pair(1, 1));
}

}  // namespace
