#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflection.h"

namespace engine {
class PrefStore;
}

namespace Ostrel {

// Records as JSON text in the preference store (engine::PrefStore::Current),
// one record per key. Members are written in the order the record declares
// them; asset references as asset ids.
//
// A stored text that cannot be read in full never costs the player the text:
// before anything can overwrite it, it is copied to the key "<id>.unreadable"
// (".unreadable.2", ... when that holds another text) and an error line says
// where.
// What could be read is kept, everything else stays as it was (the defaults
// of a new record).
class SaveExtension {
public:
    using RangeCheck = std::function<std::vector<std::string>()>;

    // Writes `value` under `id`.
    template <engine::HasFields T>
    static void Save(const T& value, std::string_view id) {
        SaveFields([&](engine::FieldVisitor& v) { const_cast<T&>(value).Fields(v); }, id);
    }
    // Reads the text under `id` into `value`: members in the text replace the
    // object's, members absent from it keep theirs. No text: unchanged.
    // `check`, when given, runs after a read and puts members out of their
    // range back to their defaults, returning one line per member it reset
    // (each becomes an error line, and the text is kept aside as above).
    template <engine::HasFields T>
    static T& Override(std::string_view id, T& value, const RangeCheck& check = {}) {
        ReadFields(id, [&](engine::FieldVisitor& v) { value.Fields(v); }, check);
        return value;
    }
    // A new object read from the text under `id`; `defaultValue` when there is
    // no text or it could not be read at all.
    template <engine::HasFields T>
    static T Load(std::string_view id, T defaultValue) {
        T value{};
        ReadResult r = ReadFields(id, [&](engine::FieldVisitor& v) { value.Fields(v); });
        return r == ReadResult::Read || r == ReadResult::Partly ? value : defaultValue;
    }

    // Partly: the text parsed but some members could not be read (kept aside).
    // Unreadable: the text is not a JSON object; nothing was read (kept aside).
    enum class ReadResult { NoText, Read, Partly, Unreadable };
    static void SaveFields(const std::function<void(engine::FieldVisitor&)>& fields, std::string_view id);
    static ReadResult ReadFields(std::string_view id, const std::function<void(engine::FieldVisitor&)>& fields,
                                 const RangeCheck& check = {});
    // The key the unreadable `text` under `id` is kept under in `store`: the
    // first free one, or the one that already holds this very text.
    static std::string UnreadableKey(const engine::PrefStore& store, std::string_view id, std::string_view text);
};

}  // namespace Ostrel
