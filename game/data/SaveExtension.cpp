/*
 * Moves records between memory and the preference store as JSON text. Saving turns the visited
 * fields into one string under the record's key. Reading first tests that the text is a JSON
 * object, then overwrites the record's members, then runs the caller's range check. A result short
 * of a full read has the original text copied to a side key before control returns, because the
 * next save replaces the main key.
 */
#include "game/data/SaveExtension.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/FilePrefStore.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/RecordJson.h"

namespace Ostrel {
namespace {

// Null is returned after the error line is logged, so callers need only skip their work.
engine::PrefStore* Store(std::string_view id) {
    engine::PrefStore* store = engine::PrefStore::Current();
    if (!store) engine::Log::Error(engine::Format("There is no preference store; \"{0}\" is neither read nor written", id));
    return store;
}

// Where the store keeps its values, for messages.
std::string Where(const engine::PrefStore& store) {
    if (auto* file = dynamic_cast<const engine::FilePrefStore*>(&store)) return file->Path();
    return "the preference store";
}

}  // namespace

void SaveExtension::SaveFields(const std::function<void(engine::FieldVisitor&)>& fields, std::string_view id) {
    if (engine::PrefStore* store = Store(id)) store->SetString(id, engine::RecordToJson(fields));
}

// With "saveKey.unreadable" holding a different text, the loop tries "saveKey.unreadable.2", then
// ".3", and stops at a key that is free or already holds this text. Earlier copies are therefore
// not overwritten.
std::string SaveExtension::UnreadableKey(const engine::PrefStore& store, std::string_view id, std::string_view text) {
    std::string key = std::string(id) + ".unreadable";
    // A start that ends before the next save meets the same text again: one copy is enough.
    for (int n = 2; store.HasKey(key) && store.GetString(key) != text; ++n)
        key = engine::Format("{0}.unreadable.{1}", id, n);
    return key;
}

namespace {

// Why a stored text is not a record at all, or empty when it is a JSON object.
std::string WhyNotARecord(const std::string& text) {
    // The last two arguments make the parser throw on errors and accept comments in the text.
    // Valid JSON such as a list or a bare number still fails, since a record needs named members.
    try {
        return nlohmann::json::parse(text, nullptr, true, true).is_object() ? "" : "is not a JSON object";
    } catch (const nlohmann::json::parse_error&) {
        return "is not valid JSON";
    } catch (const nlohmann::json::out_of_range&) {
        return "holds a number out of the range JSON numbers can be read in";
    }
}

}  // namespace

SaveExtension::ReadResult SaveExtension::ReadFields(std::string_view id,
                                                    const std::function<void(engine::FieldVisitor&)>& fields,
                                                    const RangeCheck& check) {
    engine::PrefStore* store = Store(id);
    // A first start ends here: a missing key is no error, nothing is written and the record keeps
    // its values.
    if (!store || !store->HasKey(id)) return ReadResult::NoText;
    std::string text = store->GetString(id);
    const std::string notARecord = WhyNotARecord(text);
    std::string source = engine::Format("stored text \"{0}\"", id);
    ReadResult result = ReadResult::Unreadable;
    if (notARecord.empty()) {
        result = engine::OverwriteRecordFromJson(text, fields, source) ? ReadResult::Read : ReadResult::Partly;
        // The check has to follow the read, as it judges the values just loaded. A single reset
        // lowers the result to Partly, so a text that parsed without trouble is still kept aside.
        for (const std::string& reset : check ? check() : std::vector<std::string>{}) {
            engine::Log::Error(engine::Format("{0} in {1}: {2}; it reads as its default", source, Where(*store), reset));
            result = ReadResult::Partly;
        }
    }
    if (result == ReadResult::Read) return result;

    // Keep the player's bytes before the next save writes over them.
    std::string keep = UnreadableKey(*store, id, text);
    store->SetString(keep, text);
    if (result == ReadResult::Unreadable)
        engine::Log::Error(engine::Format("The stored text \"{0}\" {1} and was not read; the game starts from new data. "
                                          "The text is kept under \"{2}\" in {3}",
                                          id, notARecord, keep, Where(*store)));
    else
        engine::Log::Error(engine::Format("The stored text \"{0}\" could not be read in full; members that could not be "
                                          "read keep their defaults. The text is kept under \"{1}\" in {2}",
                                          id, keep, Where(*store)));
    return result;
}

}  // namespace Ostrel
