/*
 * Finds where a value stands in JSON text by scanning the text again, and turns paths and offsets
 * into readable form. JsonOffset runs a new Cursor over the text; its position only moves forward,
 * entering one object or array per path step and skipping the siblings before the target. The scan
 * checks little of the grammar, so its answers hold only for text that a parser has accepted.
 */
#include "engine/input/JsonLocation.h"

#include <cstring>

namespace engine {
namespace {

// Walks a JSON text that is known to be valid; every step makes progress,
// so a text that is not valid after all ends the walk instead of hanging it.
class Cursor {
public:
    explicit Cursor(std::string_view text) : s(text) {}

    // The Enter methods write found only when they succeed, so after a failed step it still holds
    // the deepest place reached. For events[3].x without an x, that is the opening brace of
    // element 3.
    size_t Find(std::span<const JsonStep> path) {
        Space();
        size_t found = i;
        for (const JsonStep& step : path) {
            if (step.IsMember() ? !EnterMember(step.key, found) : !EnterElement(step.index, found)) break;
            Space();
        }
        return found;
    }

private:
    char Peek() const { return i < s.size() ? s[i] : '\0'; }
    bool At(const char* two) const { return i + 2 <= s.size() && s[i] == two[0] && s[i + 1] == two[1]; }

    void Space() {
        // Loops because a comment may be followed by more blanks or by another comment.
        for (;;) {
            while (i < s.size() && std::strchr(" \t\r\n", s[i])) ++i;
            if (At("//")) {
                while (i < s.size() && s[i] != '\n') ++i;
            } else if (At("/*")) {
                size_t end = s.find("*/", i + 2);
                i = end == std::string_view::npos ? s.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // Starts on the opening quote and ends past the closing one. A backslash takes the next
    // character with it, so an escaped quote does not end the string; this can step past the end
    // of a broken text, hence the min.
    std::string_view String() {
        size_t start = ++i;
        while (i < s.size() && s[i] != '"') i += s[i] == '\\' ? 2 : 1;
        std::string_view text = s.substr(start, std::min(i, s.size()) - start);
        ++i;
        return text;
    }

    void SkipValue() {
        Space();
        if (Peek() == '"') {
            String();
        } else if (Peek() == '{' || Peek() == '[') {
            // One counter serves both kinds of bracket, since valid text nests them properly:
            // {"a": [1]} goes 1, 2, 1, 0. Strings and comments are skipped whole, so brackets
            // inside them do not count.
            int depth = 0;
            do {
                char c = Peek();
                if (c == '"') {
                    String();
                } else {
                    depth += (c == '{' || c == '[') - (c == '}' || c == ']');
                    ++i;
                }
                Space();
            } while (depth > 0 && i < s.size());
        } else {
            while (i < s.size() && !std::strchr(",]} \t\r\n/", s[i])) ++i;  // number, true, false, null
        }
    }

    // After a value inside an object or array: past the comma, or false at its end.
    bool Next() {
        Space();
        if (Peek() != ',') return false;
        ++i;
        return true;
    }

    // On a hit, found is the key's place but the cursor stands after the colon, ready for the next
    // step to enter the value.
    bool EnterMember(const std::string& key, size_t& found) {
        if (Peek() != '{') return false;
        ++i;
        do {
            Space();
            if (Peek() != '"') return false;
            size_t keyAt = i;
            bool hit = String() == key;  // keys are compared as written, escapes and all
            Space();
            if (Peek() == ':') ++i;
            if (hit) {
                found = keyAt;
                return true;
            }
            SkipValue();
        } while (Next());
        return false;
    }

    // Leaves the cursor on the element. For index 2 in [4, 5, 6] it skips 4 and 5 and stops at the
    // 6; an empty or shorter array gives false.
    bool EnterElement(size_t index, size_t& found) {
        if (Peek() != '[') return false;
        ++i;
        for (size_t n = 0;; ++n) {
            Space();
            if (Peek() == ']' || i >= s.size()) return false;
            if (n == index) {
                found = i;
                return true;
            }
            SkipValue();
            if (!Next()) return false;
        }
    }

    std::string_view s;
    size_t i = 0;
};

}  // namespace

std::string JsonPathText(std::span<const JsonStep> path) {
    if (path.empty()) return "(top level)";
    std::string out;
    for (const JsonStep& step : path) {
        if (step.IsMember()) {
            if (!out.empty()) out += '.';
            out += step.key;
        } else {
            out += '[' + std::to_string(step.index) + ']';
        }
    }
    return out;
}

size_t JsonOffset(std::string_view text, std::span<const JsonStep> path) { return Cursor(text).Find(path); }

std::pair<int, int> LineColumn(std::string_view text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace engine
