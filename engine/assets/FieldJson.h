#pragma once
// Reading and writing reflected fields as JSON: the one place that knows how
// each field kind looks in content files and in stored text.
//
//   bool, int, float, string   JSON true/false, integer, number, string
//   vec2 / vec3 / vec4         [x, y], [x, y, z], [x, y, z, w]
//   colour                     [r, g, b, a] in 0..1 (a may be left out) or "#rrggbb" / "#rrggbbaa"
//   enum                       the value's name: "Herbivorous"
//   asset / template reference the asset's id: "stages/meadow_2"; null when absent
//   node reference             path from the template root: "Food/Model"; "" is the root
//   component reference        {"path": "Food", "type": "HealthComponent"}; "type" may be left
//                              out (the field's class), "path" too (the root)
//   list                       JSON array
//   nested record              JSON object of its fields
//   optional (shared_ptr)      null when absent, else the element
//
// Floats are written in their shortest round-trip form and read back exactly.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/Reflection.h"

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

class Asset;

// Where a read resolves references and where its problems go.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;

    // The asset with this id, or nullptr.
    virtual Asset* FindAsset(std::string_view id);
    // Node and component references; the default refuses them (they exist only
    // inside templates). Return false after reporting an error.
    virtual bool ReadNodeRef(const Json& value, Ref<Node>& out, const std::string& location);
    virtual bool ReadComponentRef(const Json& value, FieldRef field, const std::string& location);

    void Error(const std::string& location, std::string message);
    bool Failed() const { return errorCount > 0; }

    std::string file;                            // named in messages
    std::vector<ContentError>* errors = nullptr;  // nullptr: errors go to the log
    // Content: an id that names no asset is an error. Stored text: it reads as absent.
    bool danglingIdIsError = true;
    // Content: a member of a nested record that the record does not declare is
    // an error. Stored text: it is ignored (an older or newer build wrote it).
    bool unknownMemberIsError = true;
    int errorCount = 0;
};

// Reads one value into a field. A value of the wrong kind is reported and the
// field keeps its value (an absent optional stays absent). Lists and nested
// records read element by element and member by member, so one bad element
// keeps its own value and the rest is read. Returns false when anything was
// reported.
bool ReadField(const Json& value, FieldRef field, FieldReadContext& context, const std::string& location);

// Reads the members of a JSON object into the fields of an object. Members
// absent from the JSON keep their values. Members the object does not declare
// are reported when unknownIsError, else ignored; `skip` names members that
// belong to the surrounding format ("type").
bool ReadFields(const Json& object, const std::function<void(FieldVisitor&)>& fields, FieldReadContext& context,
                const std::string& location, bool unknownIsError, std::initializer_list<std::string_view> skip = {});

// One field as JSON. Asset references become ids; node and component
// references are not written (null).
OrderedJson WriteField(FieldRef field);
OrderedJson WriteFields(const std::function<void(FieldVisitor&)>& fields);

// A JSON number that narrows to a finite float; false for anything else.
bool JsonToFloat(const Json& value, float& out);

// Shortest decimal text of a float that reads back as the same float, as a
// JSON number.
OrderedJson FloatJson(float value);

}  // namespace engine
