/*
 * Turns the text of an input script into a time-sorted list of events, or into one error message
 * with its line and column. Load reads a file and hands the text to Parse, which runs the JSON
 * library, checks the top level and lets a short-lived EventReader turn each array element into an
 * event. The checks on values report failure by throwing a ScriptError that holds a path through
 * the document; Parse catches it and looks that path up in the text. The first problem ends the
 * parse, so a caller gets a whole script or none.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonPreview.h"
#include "engine/core/Log.h"
#include "engine/input/JsonLocation.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Type = InputScriptEvent::Type;

struct TypeInfo {
    const char* name;
    Type type;
    // The fields an event may have, not those it must have: pointerUp lists x and y but may leave
    // out both. What is required is decided in EventReader::Read.
    std::vector<const char*> fields;  // beside "time" and "type"
};

// A new event type needs a row here, a case in EventReader::Read and one in ScriptedInput::Apply.
// TypeOf hands out references into this table, so it has to stay alive and unchanged.
const std::vector<TypeInfo>& Types() {
    static const std::vector<TypeInfo> types = {
        {"pointerDown", Type::PointerDown, {"x", "y"}},
        {"pointerMove", Type::PointerMove, {"x", "y"}},
        {"pointerUp", Type::PointerUp, {"x", "y"}},
        {"tap", Type::Tap, {"x", "y"}},
        {"drag", Type::Drag, {"from", "to", "duration"}},
        {"keyDown", Type::KeyDown, {"key"}},
        {"keyUp", Type::KeyUp, {"key"}},
        {"axes", Type::Axes, {"x", "y", "duration"}},
        {"padDown", Type::PadDown, {"button"}},
        {"padUp", Type::PadUp, {"button"}},
        {"stick", Type::Stick, {"x", "y", "duration"}},
        {"padConnect", Type::PadConnect, {}},
        {"padDisconnect", Type::PadDisconnect, {}},
        {"focusLost", Type::FocusLost, {}},
    };
    return types;
}

// Thrown inside the parser only; becomes the error text, placed in the file.
struct ScriptError {
    // Steps from the root to the offending value; empty means the root itself.
    std::vector<JsonStep> path;
    std::string what;
};

// Reads the fields of one event; every complaint names the event and the field.
class EventReader {
public:
    // Keeps a reference to the element, so the parsed document must outlive the reader.
    EventReader(const json& event, size_t index) : ev(event), index(index) {}

    // A null field blames the event as a whole. The field need not exist: for a missing one the
    // path still names it, and the lookup in the text stops at the event.
    [[noreturn]] void Fail(const char* field, std::string what) const {
        std::vector<JsonStep> path = {JsonStep::Member("events"), JsonStep::Element(index)};
        if (field) path.push_back(JsonStep::Member(field));
        throw ScriptError{std::move(path), std::move(what)};
    }

    const json& Field(const char* name) const {
        auto it = ev.find(name);
        if (it == ev.end()) Fail(name, "missing");
        return *it;
    }

    double Number(const char* name) const {
        const json& v = Field(name);
        if (!v.is_number()) Fail(name, "expected a number, got " + JsonPreview(v));
        return v.get<double>();
    }

    // A screen coordinate or axis value: a number a float can hold.
    float Coordinate(const char* name) const {
        // The range is checked while the value is still a double: 1e39 fits a double but not a
        // float, and converting it would be undefined behaviour.
        double v = Number(name);
        if (!FitsFloat(v)) Fail(name, "number out of range: " + JsonPreview(Field(name)));
        return float(v);
    }

    glm::vec2 Point(const char* name) const {
        const json& v = Field(name);
        // The order of the tests matters. The size comes before v[0] and v[1], which must not be
        // read past the end, and is_number comes before get, which would throw a library exception
        // that the ScriptError handler in Parse does not catch.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            !FitsFloat(v[0].get<double>()) || !FitsFloat(v[1].get<double>()))
            Fail(name, "expected [x, y] with two numbers, got " + JsonPreview(v));
        return {v[0].get<float>(), v[1].get<float>()};
    }

    // Zero is refused too, as ScriptedInput divides by the duration of a drag.
    double Duration() const {
        double d = Number("duration");
        if (!(d > 0.0)) Fail("duration", "must be greater than 0");
        return d;
    }

    // Checks go from the outside in: object, type, field names, then values. Names come before
    // values so that a misspelt "duraton" is reported as unknown, at its own place, and not as a
    // missing "duration".
    InputScriptEvent Read() const {
        if (!ev.is_object()) Fail(nullptr, "expected an object, got " + JsonPreview(ev));
        const json& typeField = Field("type");
        if (!typeField.is_string()) Fail("type", "expected a string");
        const TypeInfo& info = TypeOf(typeField.get<std::string>());
        for (auto it = ev.begin(); it != ev.end(); ++it) {
            const std::string& k = it.key();
            bool known = k == "time" || k == "type";
            for (const char* f : info.fields) known = known || k == f;
            if (!known) Fail(k.c_str(), std::string("unknown field for a ") + info.name + " event");
        }

        InputScriptEvent e;
        e.type = info.type;
        e.time = Number("time");
        if (!(e.time >= 0.0)) Fail("time", "must not be negative");
        switch (e.type) {
        case Type::PointerUp:
            // With neither coordinate the event keeps hasPosition false, and the release happens
            // wherever the pointer is. With just one, the case falls through and Coordinate
            // reports the other as missing.
            if (!ev.contains("x") && !ev.contains("y")) break;
            [[fallthrough]];
        case Type::PointerDown:
        case Type::PointerMove:
        case Type::Tap:
            e.position = {Coordinate("x"), Coordinate("y")};
            e.hasPosition = true;
            break;
        case Type::Drag:
            e.position = Point("from");
            e.to = Point("to");
            e.duration = Duration();
            break;
        case Type::KeyDown:
        case Type::KeyUp:
            e.key = KeyOf(Field("key"));
            break;
        case Type::Axes:
        case Type::Stick:
            // Axis values travel in position, so these events need no field of their own.
            e.position = {Axis("x"), Axis("y")};
            e.duration = Duration();
            break;
        case Type::PadDown:
        case Type::PadUp:
            e.button = ButtonOf(Field("button"));
            break;
        case Type::PadConnect:
        case Type::PadDisconnect:
        case Type::FocusLost:
            break;
        }
        return e;
    }

private:
    static bool FitsFloat(double v) { return std::fabs(v) <= double(std::numeric_limits<float>::max()); }

    // Gathers the known names while it searches, for use in the message if nothing matches. Fail
    // does not return, so the end needs no return value.
    const TypeInfo& TypeOf(const std::string& name) const {
        std::string known;
        for (const TypeInfo& t : Types()) {
            if (name == t.name) return t;
            known += std::string(known.empty() ? "" : ", ") + t.name;
        }
        Fail("type", "unknown event type '" + name + "' (known: " + known + ")");
    }

    Key KeyOf(const json& v) const {
        // A value that is not a string takes the same way out as an unknown name.
        if (auto key = v.is_string() ? KeyFromName(v.get<std::string>()) : std::nullopt) return *key;
        std::string known;
        // Counts on the Key values running from 0 to Count - 1 without gaps.
        for (int k = 0; k < int(Key::Count); ++k) known += std::string(k ? ", " : "") + KeyName(Key(k));
        Fail("key", "unknown key " + JsonPreview(v) + " (known: " + known + ")");
    }

    PadButton ButtonOf(const json& v) const {
        if (auto b = v.is_string() ? PadButtonFromName(v.get<std::string>()) : std::nullopt) return *b;
        std::string known;
        for (int b = 0; b < int(PadButton::Count); ++b)
            known += std::string(b ? ", " : "") + PadButtonName(PadButton(b));
        Fail("button", "unknown gamepad button " + JsonPreview(v) + " (known: " + known + ")");
    }

    float Axis(const char* name) const {
        float v = Coordinate(name);
        // Both ends are allowed. The test sees the value after rounding to float, so 1.00000001
        // has become 1 and passes.
        if (v < -1.0f || v > 1.0f) Fail(name, "axis value must lie in [-1, 1]");
        return v;
    }

    const json& ev;
    size_t index;
};

std::string Place(std::string_view text, const std::string& source, size_t offset) {
    auto [line, column] = LineColumn(text, offset);
    return Format("{0}:{1}:{2}", source, line, column);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& source, std::string& error) {
    json root;
    try {
        // The last three arguments mean no callback, throw on errors, and skip comments.
        root = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        // e.byte is one past the offending character.
        std::string what = e.what();
        // Drops the library's own prefix and position, as the message gets its place from Place.
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        error = Place(text, source, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON: " + what;
        return std::nullopt;
    } catch (const json::exception& e) {
        // A number too large for a double: "... number overflow parsing '1e400'".
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        size_t at = 0;
        // This exception carries no position, so the number quoted in its message is searched for
        // in the text and the first match gives the place. If it is not found, min turns npos into
        // the end of the text.
        if (auto open = what.find('\''), close = what.rfind('\''); open != std::string::npos && close > open)
            at = std::min(text.find(what.substr(open + 1, close - open - 1)), text.size());
        error = Place(text, source, at) + ": not valid JSON: " + what;
        return std::nullopt;
    }
    InputScript script;
    script.source = source;
    try {
        if (!root.is_object()) throw ScriptError{{}, "expected an object with an \"events\" array"};
        // Runs before the lookup of "events", so a misspelt "event" is reported as unknown and not
        // as a missing array.
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "events")
                throw ScriptError{{JsonStep::Member(it.key())}, "unknown field (expected only \"events\")"};
        auto events = root.find("events");
        if (events == root.end()) throw ScriptError{{JsonStep::Member("events")}, "missing"};
        if (!events->is_array()) throw ScriptError{{JsonStep::Member("events")}, "expected an array"};
        for (size_t i = 0; i < events->size(); ++i) script.events.push_back(EventReader((*events)[i], i).Read());
    } catch (const ScriptError& e) {
        error = Format("{0}: {1}: {2}", Place(text, source, JsonOffset(text, e.path)), JsonPathText(e.path), e.what);
        return std::nullopt;
    }
    // Playback walks the list with one index and stops at the first event that is not due, so an
    // unsorted list would hold events back. The sort must be stable: times 1, 0.5, 1 become 0.5,
    // then the two at 1 in file order.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // On some systems a folder opens like a file and then yields no text, which would end in a
    // misleading JSON error. With the error code a path that does not exist gives false instead of
    // an exception and fails at the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not an input script";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the input script";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives empty text, which Parse reports as invalid JSON.
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

}  // namespace engine
