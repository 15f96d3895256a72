/*
 * Turns a record into JSON text and back through a callback that visits its fields. Reading parses
 * the complete text before it touches the record, then lets ReadFields assign members and gather
 * errors in the context.
 */
#include "engine/storage/RecordJson.h"

#include "engine/assets/FieldJson.h"
#include "engine/core/Log.h"

namespace engine {

std::string RecordToJson(const std::function<void(FieldVisitor&)>& fields) {
    // JSON text is UTF-8; a string holding other bytes is written with
    // replacement characters instead of failing the save.
    return WriteFields(fields).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

bool OverwriteRecordFromJson(std::string_view text, const std::function<void(FieldVisitor&)>& fields,
                             std::string_view source) {
    FieldReadContext context;
    context.file = std::string(source);
    // Saved text may name assets or members that the current program no longer has; neither counts
    // as an error here.
    context.danglingIdIsError = false;
    context.unknownMemberIsError = false;
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        context.Error("byte " + std::to_string(e.byte), "malformed JSON; nothing was read");
        return false;
    } catch (const Json::out_of_range&) {
        context.Error("", "a number out of the range JSON numbers can be read in; nothing was read");
        return false;
    }
    if (!json.is_object()) {
        context.Error("", "expected a JSON object; nothing was read");
        return false;
    }
    ReadFields(json, fields, context, "", false);
    // False does not mean the record is unchanged: after a member of the wrong kind, the other
    // members have still been read.
    return !context.Failed();
}

}  // namespace engine
