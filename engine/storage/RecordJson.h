#pragma once
// JSON text of plain records (the saved game): a record declares its fields
// once (Reflection.h) and is written and overwritten through them.
#include <string>
#include <string_view>

#include "engine/assets/Reflection.h"

namespace engine {

// One JSON object with the record's members in declaration order: bools,
// numbers (floats in shortest round-trip form), strings, arrays, nested
// records as objects, an asset reference as its id and an absent one as null.
std::string RecordToJson(const std::function<void(FieldVisitor&)>& fields);

// Overwrites an existing record from text: members present in the text
// replace the record's values, members absent keep theirs, unknown members
// are ignored. A member of the wrong kind is reported (an error line naming
// `source` and the member) and keeps its value; an asset id that no longer
// resolves reads as absent. Malformed text is reported and changes nothing.
// Returns true when nothing was reported.
bool OverwriteRecordFromJson(std::string_view text, const std::function<void(FieldVisitor&)>& fields,
                             std::string_view source);

template <HasFields T>
std::string ToJson(const T& record) {
    return RecordToJson([&](FieldVisitor& v) { const_cast<T&>(record).Fields(v); });
}

template <HasFields T>
bool OverwriteFromJson(std::string_view text, T& record, std::string_view source = "stored text") {
    return OverwriteRecordFromJson(text, [&](FieldVisitor& v) { record.Fields(v); }, source);
}

}  // namespace engine
