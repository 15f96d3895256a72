/*
 * Converts reflected fields to JSON and back. ReadField and WriteField switch on the field's kind
 * and recurse for lists, records and optionals, while ReadFields and WriteFields hand a visitor to
 * the fields callback, so the declared fields drive the work and not the JSON's keys. A read
 * passes its FieldReadContext down the recursion to resolve ids and references and to collect
 * problems, with a location that grows by member name or index. A failure travels up as false
 * while the siblings are still read, so a failed read can leave an object partly updated.
 */
#include "engine/assets/FieldJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>

#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Numbers that narrow to a finite float (FLT_MAX written shortest is a bit above FLT_MAX).
bool FitsFloat(double d) { return std::fabs(d) < std::ldexp(1.0, 128) - std::ldexp(1.0, 103); }

// Words the second half of an "expected ..., got ..." message: scalars show their value,
// containers only their kind.
std::string KindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "the integer " + v.dump();
        case Json::value_t::number_float: return "the number " + v.dump();
        case Json::value_t::string: {
            std::string s = v.get<std::string>();
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "\"" + s + "\"";
        }
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "a value";
    }
}

// Returns nothing, so callers write "return Expected(...), false" to report and fail in one
// statement.
void Expected(FieldReadContext& c, const std::string& location, const std::string& what, const Json& got) {
    c.Error(location, "expected " + what + ", got " + KindOf(got));
}

// Takes between minimum and n numbers. All elements are checked before the first is written, so a
// refused array leaves out untouched. Only the elements present are written: what the caller put
// in the rest of out stays.
bool ReadVec(const Json& v, float* out, int n, int minimum) {
    if (!v.is_array() || int(v.size()) < minimum || int(v.size()) > n) return false;
    for (const Json& e : v)
        if (!e.is_number() || !FitsFloat(e.get<double>())) return false;
    for (int i = 0; i < int(v.size()); ++i) out[i] = float(v[size_t(i)].get<double>());
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#ff8000" has 7 characters, so i takes 1, 3 and 5 and fills c with 1, 128/255 and 0, while alpha
// keeps its preset 1. The length test comes first: it keeps s[0] and s[i + 1] within the string
// and k within the four channels.
bool ReadHexColour(const std::string& s, glm::vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[k] = float(hi * 16 + lo) / 255.0f;
    }
    out = glm::vec4(c[0], c[1], c[2], c[3]);
    return true;
}

std::string EnumChoices(std::span<const EnumEntry> entries) {
    std::string s;
    for (const EnumEntry& e : entries) s += (s.empty() ? "" : ", ") + std::string(e.name);
    return s;
}

// Looks up each visited field in the JSON object and reads it in place. A name goes into declared
// even when the JSON lacks it, since ReadFields later takes a key outside that set as unknown. The
// object, context and location are held by reference and must outlive the reader.
class MemberReader : public FieldVisitor {
public:
    MemberReader(const Json& object, FieldReadContext& c, const std::string& location)
        : object(object), context(c), location(location) {}
    void Visit(std::string_view name, FieldRef field) override {
        declared.insert(std::string(name));
        auto it = object.find(std::string(name));
        if (it == object.end()) return;
        // ok only ever goes from true to false, so a later good member cannot hide an earlier bad
        // one, and the visit goes on either way.
        if (!ReadField(*it, field, context, location + "/" + std::string(name))) ok = false;
    }
    const Json& object;
    FieldReadContext& context;
    const std::string& location;
    std::set<std::string, std::less<>> declared;
    bool ok = true;
};

class MemberWriter : public FieldVisitor {
public:
    void Visit(std::string_view name, FieldRef field) override { out[std::string(name)] = WriteField(field); }
    // Starts as an empty object, so a type without fields is written as {} and not as null. The
    // ordered kind keeps members in the order the fields are visited.
    OrderedJson out = OrderedJson::object();
};

}  // namespace

bool JsonToFloat(const Json& value, float& out) {
    if (!value.is_number() || !FitsFloat(value.get<double>())) return false;
    out = float(value.get<double>());
    return true;
}

// With no current Assets every id reads as unknown; the Object case of ReadField then decides
// whether that is an error or an absent reference.
Asset* FieldReadContext::FindAsset(std::string_view id) {
    Assets* assets = Assets::Current();
    return assets ? assets->Find(id) : nullptr;
}

bool FieldReadContext::ReadNodeRef(const Json& value, Ref<Node>& out, const std::string& location) {
    if (value.is_null()) {
        out.Reset();
        return true;
    }
    Error(location, "node references can only be authored inside templates");
    return false;
}

bool FieldReadContext::ReadComponentRef(const Json& value, FieldRef field, const std::string& location) {
    if (value.is_null()) {
        field.type->assignComponent(field.address, nullptr);
        return true;
    }
    Error(location, "component references can only be authored inside templates");
    return false;
}

void FieldReadContext::Error(const std::string& location, std::string message) {
    // Counted before the problem is routed, so Failed() works the same whether errors go to a list
    // or to the log.
    ++errorCount;
    ContentError e{file, location, std::move(message)};
    if (errors)
        errors->push_back(std::move(e));
    else
        Log::Error(e.Text());
}

// The address is untyped: it must point to a value of exactly the type that field.type describes,
// since the casts below check nothing. Scalar cases write only after the value has passed its
// test, which is how a refused value leaves the field as it was.
bool ReadField(const Json& v, FieldRef field, FieldReadContext& c, const std::string& location) {
    const FieldType& t = *field.type;
    void* p = field.address;
    switch (t.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return Expected(c, location, t.description, v), false;
            *static_cast<bool*>(p) = v.get<bool>();
            return true;
        case FieldKind::Int: {
            bool fits = (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                         v.get<int64_t>() <= std::numeric_limits<int>::max()) ||
                        (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max()));
            if (!fits) return Expected(c, location, "a 32-bit integer", v), false;
            *static_cast<int*>(p) = int(v.get<int64_t>());
            return true;
        }
        case FieldKind::Float:
            if (!v.is_number() || !FitsFloat(v.get<double>()))
                return Expected(c, location, t.description, v), false;
            *static_cast<float*>(p) = float(v.get<double>());
            return true;
        case FieldKind::String:
            if (!v.is_string()) return Expected(c, location, t.description, v), false;
            *static_cast<std::string*>(p) = v.get<std::string>();
            return true;
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4: {
            int n = t.kind == FieldKind::Vec2 ? 2 : (t.kind == FieldKind::Vec3 ? 3 : 4);
            float f[4] = {0, 0, 0, 0};
            // Passing n as both limits demands exactly n numbers: a vec3 refuses [1, 2] as well as
            // [1, 2, 3, 4].
            if (!ReadVec(v, f, n, n)) return Expected(c, location, t.description, v), false;
            for (int i = 0; i < n; ++i) static_cast<float*>(p)[i] = f[i];
            return true;
        }
        case FieldKind::Colour: {
            // Preset to opaque black, so a three-number array or "#rrggbb" ends with alpha 1
            // whatever alpha the field had before.
            glm::vec4 colour(0, 0, 0, 1);
            bool ok = v.is_string() ? ReadHexColour(v.get<std::string>(), colour) : ReadVec(v, &colour.x, 4, 3);
            if (!ok) return Expected(c, location, t.description, v), false;
            *static_cast<glm::vec4*>(p) = colour;
            return true;
        }
        case FieldKind::Enum: {
            int value = 0;
            if (!v.is_string() || !EnumValue(t.enumEntries, v.get<std::string>(), value))
                return Expected(c, location, "one of " + EnumChoices(t.enumEntries), v), false;
            t.setEnum(p, value);
            return true;
        }
        case FieldKind::Object: {
            std::string wanted = AssetTypes::NameOf(t.objectClass);
            // Null is handled before the string test, as it is a valid value that clears the
            // reference.
            if (v.is_null()) return t.assignObject(p, nullptr), true;
            if (!v.is_string()) return Expected(c, location, "the id of a " + wanted + " or null", v), false;
            std::string id = v.get<std::string>();
            Asset* asset = c.FindAsset(id);
            if (!asset) {
                // A dangling id in this mode clears the field and counts as success; the reference
                // held before is not kept.
                if (!c.danglingIdIsError) return t.assignObject(p, nullptr), true;
                c.Error(location, "no asset has the id \"" + id + "\" (expected the id of a " + wanted + ")");
                return false;
            }
            // assignObject returns false when the asset is not of the field's class, so the id
            // exists but names the wrong kind of asset, and the message gives both.
            if (!t.assignObject(p, asset)) {
                c.Error(location, "\"" + id + "\" is a " + asset->TypeName() + ", expected a " + wanted);
                return false;
            }
            return true;
        }
        case FieldKind::NodeRef:
            return c.ReadNodeRef(v, *static_cast<Ref<Node>*>(p), location);
        case FieldKind::ComponentRef:
            return c.ReadComponentRef(v, field, location);
        case FieldKind::List: {
            if (!v.is_array()) return Expected(c, location, "an array", v), false;
            // Resized before reading so that each element has an address to be read into. A bad
            // element is left as the resized list holds it, and the list still takes the JSON's
            // length.
            t.resize(p, v.size());
            bool ok = true;
            // One place for every element's location: a template's copy reads its
            // lists of references again and should not build a string per element.
            std::string at = location + "/";
            const size_t stem = at.size();
            for (size_t i = 0; i < v.size(); ++i) {
                // Cuts the previous index off again. For the location "/tags" the stem is 6
                // characters, "/tags/", and the string becomes "/tags/0", then "/tags/1".
                at.resize(stem);
                at += std::to_string(i);
                if (!ReadField(v[i], FieldRef{t.at(p, i), t.element}, c, at)) ok = false;
            }
            return ok;
        }
        case FieldKind::Record:
            if (!v.is_object()) return Expected(c, location, "an object", v), false;
            return ReadFields(v, [&](FieldVisitor& fv) { t.fields(p, fv); }, c, location, c.unknownMemberIsError);
        case FieldKind::Optional: {
            if (v.is_null()) return t.optionalReset(p), true;
            // A value already present is read in place, so bad text leaves it present.
            if (void* e = t.optionalGet(p)) return ReadField(v, FieldRef{e, t.element}, c, location);
            // An absent value has no address to read into, so it is created first and taken back
            // below if the read fails on the wrong kind. For an absent list of integers, "x"
            // leaves it absent, while [1, "x"] leaves a list of two whose first element is 1.
            if (ReadField(v, FieldRef{t.optionalEmplace(p), t.element}, c, location)) return true;
            // An absent value stays absent when the text is of the wrong kind. A
            // list or record of the right shape stays, read as far as it goes.
            bool shapeFits = (t.element->kind == FieldKind::List && v.is_array()) ||
                             (t.element->kind == FieldKind::Record && v.is_object());
            if (!shapeFits) t.optionalReset(p);
            return false;
        }
    }
    // Each case above returns, so only a kind without a case gets here.
    return false;
}

bool ReadFields(const Json& object, const std::function<void(FieldVisitor&)>& fields, FieldReadContext& c,
                const std::string& location, bool unknownIsError, std::initializer_list<std::string_view> skip) {
    // The root's location is empty, which a message would leave out, so it is shown as "/".
    if (!object.is_object()) return Expected(c, location.empty() ? "/" : location, "an object", object), false;
    MemberReader reader(object, c, location);
    // Must run before the check for unknown members, because the visit is what fills
    // reader.declared.
    fields(reader);
    bool ok = reader.ok;
    if (unknownIsError)
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string& key = it.key();
            bool skipped = false;
            for (std::string_view s : skip) skipped = skipped || key == s;
            if (skipped || reader.declared.count(key)) continue;
            std::string known;
            // declared is a sorted set, so the message lists the fields by name and not in the
            // order they are declared.
            for (const std::string& d : reader.declared) known += (known.empty() ? "" : ", ") + d;
            c.Error(location + "/" + key, "unknown field \"" + key + "\"" +
                                              (known.empty() ? " (this type has no fields)" : " (fields: " + known + ")"));
            ok = false;
        }
    return ok;
}

OrderedJson FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;  // JSON has no infinities; the reader reports it
    // The fewest digits that read back as the same float (what a float
    // to_chars gives, which not every standard library has).
    char buf[32];
    // Tries 1 digit, then 2, up to the 9 that are enough for any float. For 0.1f the first try,
    // "0.1", already narrows back to the same float, so 0.1 is written; converting the float
    // straight to double would give 0.10000000149011612.
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (float(std::strtod(buf, nullptr)) == value) break;
    }
    double shortest = std::strtod(buf, nullptr);
    // The shortest float text read as a double and narrowed must give the same float.
    return float(shortest) == value ? OrderedJson(shortest) : OrderedJson(double(value));
}

// The mirror of ReadField, with the same demand on the address. It has no context and reports
// nothing: what has no JSON form becomes null.
OrderedJson WriteField(FieldRef field) {
    const FieldType& t = *field.type;
    const void* p = field.address;
    switch (t.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(p);
        case FieldKind::Int: return *static_cast<const int*>(p);
        case FieldKind::Float: return FloatJson(*static_cast<const float*>(p));
        case FieldKind::String: return *static_cast<const std::string*>(p);
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
        case FieldKind::Colour: {
            // A colour falls into the last branch and is written with all four numbers, alpha
            // included, never as a hex string.
            int n = t.kind == FieldKind::Vec2 ? 2 : (t.kind == FieldKind::Vec3 ? 3 : 4);
            OrderedJson a = OrderedJson::array();
            for (int i = 0; i < n; ++i) a.push_back(FloatJson(static_cast<const float*>(p)[i]));
            return a;
        }
        case FieldKind::Enum: {
            const char* name = EnumName(t.enumEntries, t.getEnum(p));
            return name ? OrderedJson(name) : OrderedJson(t.getEnum(p));
        }
        case FieldKind::Object: {
            // A null pointer and an object that is not an Asset both come out of the cast as null,
            // and so are written as null.
            const Asset* asset = dynamic_cast<const Asset*>(t.getObject(p));
            return asset ? OrderedJson(asset->Id()) : OrderedJson(nullptr);
        }
        case FieldKind::NodeRef:
        case FieldKind::ComponentRef: return nullptr;
        case FieldKind::List: {
            OrderedJson a = OrderedJson::array();
            // The type's accessors take a mutable address, so const is cast away here and in the
            // two cases below; this function itself only reads through it.
            void* list = const_cast<void*>(p);
            for (size_t i = 0, n = t.size(p); i < n; ++i) a.push_back(WriteField(FieldRef{t.at(list, i), t.element}));
            return a;
        }
        case FieldKind::Record: return WriteFields([&](FieldVisitor& v) { t.fields(const_cast<void*>(p), v); });
        case FieldKind::Optional: {
            void* e = t.optionalGet(const_cast<void*>(p));
            return e ? WriteField(FieldRef{e, t.element}) : OrderedJson(nullptr);
        }
    }
    return nullptr;
}

OrderedJson WriteFields(const std::function<void(FieldVisitor&)>& fields) {
    MemberWriter w;
    fields(w);
    // out is a member of w, so it needs the explicit move to avoid copying the whole tree.
    return std::move(w.out);
}

}  // namespace engine
