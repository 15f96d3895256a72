#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Type = InputScriptEvent::Type;

struct TypeInfo {
    const char* name;
    Type type;
    std::vector<const char*> fields;  // beside "time" and "type"
};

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
    };
    return types;
}

// Thrown inside the parser only; becomes the error text.
struct ScriptError {
    std::string where, what;
};

double Number(const json& ev, const std::string& at, const char* field) {
    auto it = ev.find(field);
    if (it == ev.end()) throw ScriptError{at + "." + field, "missing"};
    if (!it->is_number()) throw ScriptError{at + "." + field, "expected a number, got " + it->dump()};
    double v = it->get<double>();
    if (!std::isfinite(v)) throw ScriptError{at + "." + field, "expected a finite number"};
    return v;
}

glm::vec2 Point(const json& ev, const std::string& at, const char* field) {
    auto it = ev.find(field);
    if (it == ev.end()) throw ScriptError{at + "." + field, "missing"};
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw ScriptError{at + "." + field, "expected [x, y], got " + it->dump()};
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

double Duration(const json& ev, const std::string& at) {
    double d = Number(ev, at, "duration");
    if (d <= 0.0) throw ScriptError{at + ".duration", "must be greater than 0"};
    return d;
}

InputScriptEvent ParseEvent(const json& ev, const std::string& at) {
    if (!ev.is_object()) throw ScriptError{at, "expected an object, got " + ev.dump()};
    auto typeIt = ev.find("type");
    if (typeIt == ev.end()) throw ScriptError{at + ".type", "missing"};
    if (!typeIt->is_string()) throw ScriptError{at + ".type", "expected a string"};
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* info = nullptr;
    for (const TypeInfo& t : Types())
        if (typeName == t.name) info = &t;
    if (!info) {
        std::string known;
        for (const TypeInfo& t : Types()) known += std::string(known.empty() ? "" : ", ") + t.name;
        throw ScriptError{at + ".type", "unknown event type '" + typeName + "' (known: " + known + ")"};
    }
    for (auto it = ev.begin(); it != ev.end(); ++it) {
        const std::string& k = it.key();
        bool known = k == "time" || k == "type";
        for (const char* f : info->fields) known = known || k == f;
        if (!known) throw ScriptError{at + "." + k, "unknown field for a " + typeName + " event"};
    }

    InputScriptEvent e;
    e.type = info->type;
    e.time = Number(ev, at, "time");
    if (e.time < 0.0) throw ScriptError{at + ".time", "must not be negative"};
    switch (e.type) {
    case Type::PointerUp:
        if (ev.contains("x") || ev.contains("y")) {
            e.position = {float(Number(ev, at, "x")), float(Number(ev, at, "y"))};
            e.hasPosition = true;
        }
        break;
    case Type::PointerDown:
    case Type::PointerMove:
    case Type::Tap:
        e.position = {float(Number(ev, at, "x")), float(Number(ev, at, "y"))};
        e.hasPosition = true;
        break;
    case Type::Drag:
        e.position = Point(ev, at, "from");
        e.to = Point(ev, at, "to");
        e.duration = Duration(ev, at);
        break;
    case Type::KeyDown:
    case Type::KeyUp: {
        auto it = ev.find("key");
        if (it == ev.end()) throw ScriptError{at + ".key", "missing"};
        auto key = it->is_string() ? KeyFromName(it->get<std::string>()) : std::nullopt;
        if (!key) {
            std::string known;
            for (int k = 0; k < int(Key::Count); ++k) known += std::string(k ? ", " : "") + KeyName(Key(k));
            throw ScriptError{at + ".key", "unknown key " + it->dump() + " (known: " + known + ")"};
        }
        e.key = *key;
        break;
    }
    case Type::Axes:
        for (const char* f : {"x", "y"}) {
            double v = Number(ev, at, f);
            if (v < -1.0 || v > 1.0) throw ScriptError{at + "." + f, "axis value must lie in [-1, 1]"};
        }
        e.position = {float(Number(ev, at, "x")), float(Number(ev, at, "y"))};
        e.duration = Duration(ev, at);
        break;
    }
    return e;
}

// Line and column (1-based) of a byte offset.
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

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& source, std::string& error) {
    json root;
    try {
        root = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        // e.byte is one past the offending character.
        auto [line, column] = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        error = Format("{0}:{1}:{2}: not valid JSON: {3}", source, line, column, what);
        return std::nullopt;
    }
    InputScript script;
    script.source = source;
    try {
        if (!root.is_object()) throw ScriptError{"(top level)", "expected an object with an \"events\" array"};
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "events") throw ScriptError{it.key(), "unknown field (expected only \"events\")"};
        auto events = root.find("events");
        if (events == root.end()) throw ScriptError{"events", "missing"};
        if (!events->is_array()) throw ScriptError{"events", "expected an array"};
        for (size_t i = 0; i < events->size(); ++i)
            script.events.push_back(ParseEvent((*events)[i], Format("events[{0}]", i)));
    } catch (const ScriptError& e) {
        error = Format("{0}: {1}: {2}", source, e.where, e.what);
        return std::nullopt;
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the input script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

}  // namespace engine
