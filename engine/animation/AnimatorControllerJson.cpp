/*
 * Builds a controller from parsed JSON. Small typed getters fetch one member each and throw
 * BadField with its path when a required one is absent or a present one has the wrong type; the
 * Read functions call them from the top of the document down, passing a growing path along. The
 * result then goes through Finalize, which checks the names that refer to one another. The public
 * overloads wrap each other, and the innermost turns both kinds of failure into a null result and
 * a field with its problem.
 */
#include "engine/animation/AnimatorControllerJson.h"

#include <nlohmann/json.hpp>

#include "engine/animation/ClipBuilders.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Raised with the field path; caught once at the top and turned into the error text.
struct BadField {
    std::string field;
    std::string problem;
};

// An empty `where` stands for the top level, so the path there is just "states" and not ".states".
std::string Join(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }
std::string At(const std::string& where, size_t i) { return Format("{0}[{1}]", where, i); }

// A member whose value is JSON null still counts as present, so the getters report it as a wrong
// type and do not use the fallback. The pointer leads into the document and must not outlive it.
const json* Member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Returns its argument so that a caller can check and bind an element in one line.
const json& Object(const json& j, const std::string& where) {
    if (!j.is_object()) throw BadField{where, "must be an object"};
    return j;
}

// Returns null for an absent array, which callers take as empty unless they need it.
const json* Array(const json& j, const char* key, const std::string& where) {
    const json* m = Member(j, key);
    if (m && !m->is_array()) throw BadField{Join(where, key), "must be an array"};
    return m;
}

// The fallback covers absence only: a member of the wrong type throws even when it is optional, so
// a mistyped value is not silently replaced.
std::string String(const json& j, const char* key, const std::string& where, bool required, std::string fallback = {}) {
    const json* m = Member(j, key);
    if (!m) {
        if (required) throw BadField{Join(where, key), "is missing"};
        return fallback;
    }
    if (!m->is_string()) throw BadField{Join(where, key), "must be a string"};
    return m->get<std::string>();
}

// Whole numbers are accepted as well as fractions, so "length": 1 reads as 1.0.
float Number(const json& j, const char* key, const std::string& where, float fallback, bool required = false) {
    const json* m = Member(j, key);
    if (!m) {
        if (required) throw BadField{Join(where, key), "is missing"};
        return fallback;
    }
    if (!m->is_number()) throw BadField{Join(where, key), "must be a number"};
    return m->get<float>();
}

bool Bool(const json& j, const char* key, const std::string& where, bool fallback) {
    const json* m = Member(j, key);
    if (!m) return fallback;
    if (!m->is_boolean()) throw BadField{Join(where, key), "must be true or false"};
    return m->get<bool>();
}

// Keys hold a vec3 whatever the property. Active and value tracks use only x, so true becomes {1,
// 0, 0} and 0.5 becomes {0.5, 0, 0}; the other properties need exactly three numbers.
glm::vec3 KeyValue(const json& v, TrackProperty property, const std::string& where) {
    if (property == TrackProperty::Active) {
        if (!v.is_boolean()) throw BadField{where, "must be true or false for an active track"};
        return {v.get<bool>() ? 1.0f : 0.0f, 0, 0};
    }
    if (property == TrackProperty::Value) {
        if (!v.is_number()) throw BadField{where, "must be a number for a value track"};
        return {v.get<float>(), 0, 0};
    }
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw BadField{where, "must be an array of three numbers"};
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

TrackProperty Property(const std::string& name, const std::string& where) {
    if (name == "position") return TrackProperty::Position;
    if (name == "rotation") return TrackProperty::Rotation;
    if (name == "scale") return TrackProperty::Scale;
    if (name == "active") return TrackProperty::Active;
    if (name == "value") return TrackProperty::Value;
    throw BadField{where, "must be one of position, rotation, scale, active, value (got \"" + name + "\")"};
}

// clip.length must be set before this is called, because event times are checked against it. Both
// ends count as inside: in a clip of length 1, events at 0 and at 1 are accepted. New events are
// appended to those the clip already has.
void ReadEvents(const json& j, const std::string& where, AnimationClip& clip) {
    const json* events = Array(j, "events", where);
    if (!events) return;
    for (size_t i = 0; i < events->size(); ++i) {
        std::string w = At(Join(where, "events"), i);
        const json& e = Object((*events)[i], w);
        AnimationEvent ev{Number(e, "time", w, 0.0f, true), String(e, "name", w, true)};
        if (ev.time < 0.0f || ev.time > clip.length) throw BadField{Join(w, "time"), "must lie within the clip's length"};
        clip.events.push_back(std::move(ev));
    }
}

// A clip comes either from a named builder or from tracks written out in the file. With "builder"
// present the function returns early and "tracks" is not read.
AnimationClip ReadClip(const json& j, const std::string& where) {
    Object(j, where);
    AnimationClip clip;
    std::string name = String(j, "name", where, true);
    if (const json* b = Member(j, "builder")) {
        if (!b->is_string()) throw BadField{Join(where, "builder"), "must be a string"};
        ClipBuildParams p;
        p.target = String(j, "target", where, false);
        if (const json* legs = Array(j, "legs", where))
            for (size_t i = 0; i < legs->size(); ++i) {
                if (!(*legs)[i].is_string()) throw BadField{At(Join(where, "legs"), i), "must be a string"};
                p.legs.push_back((*legs)[i].get<std::string>());
            }
        // Zero stands for "not given" here: for length and amount the builders replace it with
        // their own default. Hit time uses -1 instead, because 0 is a valid moment in the clip.
        p.length = Number(j, "length", where, 0.0f);
        p.amount = Number(j, "amount", where, 0.0f);
        p.height = Number(j, "height", where, 0.0f);
        p.hitTime = Number(j, "hitTime", where, -1.0f);
        p.eventName = String(j, "eventName", where, false);
        p.channel = String(j, "channel", where, false);
        // Refused here because the builders would treat a negative length like an absent one and
        // use their default.
        if (p.length < 0.0f) throw BadField{Join(where, "length"), "must not be negative"};
        // Build replaces the whole clip, so the name and the extra events can only be set after
        // it. It returns false only for an unknown builder name, and the message then lists the
        // known ones.
        if (!ClipBuilders::Build(b->get<std::string>(), p, clip)) {
            std::string known;
            for (const std::string& n : ClipBuilders::Names()) known += (known.empty() ? "" : ", ") + n;
            throw BadField{Join(where, "builder"), "unknown builder \"" + b->get<std::string>() + "\" (known: " + known + ")"};
        }
        // The builder would quietly put a hit frame outside the clip at its middle.
        if (Member(j, "hitTime") && (p.hitTime < 0.0f || p.hitTime > clip.length))
            throw BadField{Join(where, "hitTime"), "must lie within the clip's length"};
        clip.name = name;
        // Appended after the builder's own events, so an AttackLunge clip keeps its hit event
        // along with those from the file.
        ReadEvents(j, where, clip);
        return clip;
    }
    clip.name = name;
    clip.length = Number(j, "length", where, 0.0f, true);
    if (!(clip.length > 0.0f)) throw BadField{Join(where, "length"), "must be greater than 0"};
    if (const json* tracks = Array(j, "tracks", where))
        for (size_t i = 0; i < tracks->size(); ++i) {
            std::string w = At(Join(where, "tracks"), i);
            const json& t = Object((*tracks)[i], w);
            AnimationTrack track;
            track.path = String(t, "path", w, false);
            // Must be read before the keys, since the property decides what form each key's value
            // takes.
            track.property = Property(String(t, "property", w, true), Join(w, "property"));
            track.relative = Bool(t, "relative", w, false);
            if (track.property == TrackProperty::Value) track.channel = String(t, "channel", w, true);
            const json* keys = Array(t, "keys", w);
            // An absent "keys" and an empty array get the same message, so each track read here
            // has at least one key.
            if (!keys || keys->empty()) throw BadField{Join(w, "keys"), "needs at least one key"};
            for (size_t k = 0; k < keys->size(); ++k) {
                std::string kw = At(Join(w, "keys"), k);
                const json& key = Object((*keys)[k], kw);
                const json* value = Member(key, "value");
                if (!value) throw BadField{Join(kw, "value"), "is missing"};
                track.keys.push_back({Number(key, "time", kw, 0.0f, true), KeyValue(*value, track.property, Join(kw, "value"))});
            }
            clip.tracks.push_back(std::move(track));
        }
    ReadEvents(j, where, clip);
    return clip;
}

// Checks the spelling only. Whether the mode suits the parameter's type is decided in Finalize,
// once the parameter has been found.
ConditionMode Mode(const std::string& name, const std::string& where) {
    if (name == "if") return ConditionMode::If;
    if (name == "ifNot") return ConditionMode::IfNot;
    if (name == "greater") return ConditionMode::Greater;
    if (name == "less") return ConditionMode::Less;
    throw BadField{where, "must be one of if, ifNot, greater, less (got \"" + name + "\")"};
}

AnimatorTransition ReadTransition(const json& j, const std::string& where) {
    Object(j, where);
    AnimatorTransition t;
    t.to = String(j, "to", where, true);
    t.duration = Number(j, "duration", where, 0.0f);
    // Finalize would clamp a negative duration to 0 without a word; content gets an error that
    // names the field.
    if (t.duration < 0.0f) throw BadField{Join(where, "duration"), "must not be negative"};
    // Presence alone switches the exit time on, so "exitTime": 0 is not the same as leaving it
    // out.
    if (Member(j, "exitTime")) {
        t.hasExitTime = true;
        t.exitTime = Number(j, "exitTime", where, 1.0f);
        if (t.exitTime < 0.0f) throw BadField{Join(where, "exitTime"), "must not be negative"};
    }
    t.canTransitionToSelf = Bool(j, "canTransitionToSelf", where, false);
    if (const json* conds = Array(j, "conditions", where))
        for (size_t i = 0; i < conds->size(); ++i) {
            std::string w = At(Join(where, "conditions"), i);
            const json& c = Object((*conds)[i], w);
            TransitionCondition cond;
            cond.parameter = String(c, "parameter", w, true);
            cond.mode = Mode(String(c, "mode", w, false, "if"), Join(w, "mode"));
            cond.threshold = Number(c, "threshold", w, 0.0f);
            t.conditions.push_back(std::move(cond));
        }
    return t;
}

// Fills the controller without resolving anything: a transition may name a state that comes later
// in the file, and an unknown name passes through here to be caught by Finalize.
std::shared_ptr<AnimatorController> Read(const json& root, std::string_view source) {
    Object(root, "(top level)");
    auto c = std::make_shared<AnimatorController>();
    c->name = std::string(source);
    if (const json* params = Array(root, "parameters", ""))
        for (size_t i = 0; i < params->size(); ++i) {
            std::string w = At("parameters", i);
            const json& p = Object((*params)[i], w);
            AnimatorParameter param;
            param.name = String(p, "name", w, true);
            std::string type = String(p, "type", w, true);
            if (type == "bool") param.type = ParameterType::Bool;
            else if (type == "trigger") param.type = ParameterType::Trigger;
            else if (type == "float") param.type = ParameterType::Float;
            else throw BadField{Join(w, "type"), "must be bool, trigger or float (got \"" + type + "\")"};
            // Triggers have no default to read and start at 0; a "default" given for one is
            // ignored. A bool's default must be written as true or false, and is stored as 1 or 0.
            if (param.type == ParameterType::Float) param.defaultValue = Number(p, "default", w, 0.0f);
            else if (param.type == ParameterType::Bool) param.defaultValue = Bool(p, "default", w, false) ? 1.0f : 0.0f;
            c->parameters.push_back(std::move(param));
        }
    if (const json* clips = Array(root, "clips", ""))
        for (size_t i = 0; i < clips->size(); ++i) c->clips.push_back(ReadClip((*clips)[i], At("clips", i)));
    const json* states = Array(root, "states", "");
    // Only a missing array is caught here. An empty one passes and is refused by Finalize, which
    // wants at least one state.
    if (!states) throw BadField{"states", "is missing"};
    for (size_t i = 0; i < states->size(); ++i) {
        std::string w = At("states", i);
        const json& s = Object((*states)[i], w);
        AnimatorState state;
        state.name = String(s, "name", w, true);
        state.clip = String(s, "clip", w, false);
        state.loop = Bool(s, "loop", w, false);
        state.speed = Number(s, "speed", w, 1.0f);
        if (state.speed < 0.0f) throw BadField{Join(w, "speed"), "must not be negative"};
        // The paths nest, so a problem in the second transition of the first state is reported
        // under states[0].transitions[1].
        if (const json* ts = Array(s, "transitions", w))
            for (size_t k = 0; k < ts->size(); ++k) state.transitions.push_back(ReadTransition((*ts)[k], At(Join(w, "transitions"), k)));
        c->states.push_back(std::move(state));
    }
    if (const json* any = Array(root, "anyState", ""))
        for (size_t i = 0; i < any->size(); ++i) c->anyState.push_back(ReadTransition((*any)[i], At("anyState", i)));
    c->defaultState = String(root, "defaultState", "", false);
    return c;
}

}  // namespace

// The reading exceptions stop here, and callers see a null result with `error` filled. On success
// `error` is left as it was.
std::shared_ptr<AnimatorController> ReadAnimatorController(const json& root, std::string_view name,
                                                           ControllerReadError& error) {
    try {
        auto c = Read(root, name);
        std::string problem;
        if (!c->Finalize(problem)) {
            // Finalize reports one string, split here at the first ": ". For example,
            // `defaultState: unknown state "Run"` gives the field defaultState and the rest as the
            // problem. The field paths hold no ": " themselves, so one inside a quoted name does
            // not move the split.
            size_t split = problem.find(": ");
            error = split == std::string::npos ? ControllerReadError{"", problem}
                                               : ControllerReadError{problem.substr(0, split), problem.substr(split + 2)};
            return nullptr;
        }
        return c;
    } catch (const BadField& bad) {
        error = {bad.field, bad.problem};
    } catch (const json::exception& e) {
        // The library's own exceptions carry no field path, so the field stays empty and the
        // overload below leaves that part out of its text.
        error = {"", e.what()};
    }
    return nullptr;
}

std::shared_ptr<AnimatorController> ReadAnimatorController(const json& root, std::string_view source, std::string& error) {
    ControllerReadError e;
    auto c = ReadAnimatorController(root, source, e);
    if (!c) error = e.field.empty() ? Format("{0}: {1}", source, e.problem) : Format("{0}: {1}: {2}", source, e.field, e.problem);
    return c;
}

std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text, std::string_view source,
                                                            std::string& error) {
    // The last argument turns parse exceptions off. Bad text then yields a discarded value, which
    // has to be tested before the document is used.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = Format("{0}: not valid JSON", source);
        return nullptr;
    }
    return ReadAnimatorController(root, source, error);
}

}  // namespace engine
