/*
 * Holds the non-template half of field reflection: the colour field, enum lookups and injection.
 * InjectFields wraps the objects in a visitor, hands it to the callback that presents the fields,
 * and returns the visitor's tally of writes. The enum lookups scan linearly, so the first matching
 * entry wins.
 */
#include "engine/assets/Reflection.h"

namespace engine {

void FieldVisitor::Colour(std::string_view name, glm::vec4& value) {
    // Copies the vec4 description, so size and copy function stay those of glm::vec4. Being a
    // separate static, it has its own address, and comparing type pointers tells a colour from a
    // plain vec4.
    static const FieldType colour = [] {
        FieldType t = TypeOf<glm::vec4>();
        t.kind = FieldKind::Colour;
        t.description = "a colour: [r, g, b, a] in 0..1 or \"#rrggbb[aa]\"";
        return t;
    }();
    Visit(name, FieldRef{&value, &colour});
}

const char* EnumName(std::span<const EnumEntry> entries, int value) {
    for (const EnumEntry& e : entries)
        if (e.value == value) return e.name;
    return nullptr;
}

bool EnumValue(std::span<const EnumEntry> entries, std::string_view name, int& value) {
    for (const EnumEntry& e : entries)
        if (name == e.name) {
            value = e.value;
            return true;
        }
    return false;
}

namespace {
class InjectVisitor : public FieldVisitor {
public:
    explicit InjectVisitor(std::span<Reflected* const> objects) : objects(objects) {}
    void Visit(std::string_view, FieldRef field) override {
        if (field.type->kind != FieldKind::Object) return;
        for (Reflected* o : objects)
            if (o && field.type->assignObject(field.address, o)) ++writes;
    }
    std::span<Reflected* const> objects;
    int writes = 0;
};
}  // namespace

int InjectFields(const std::function<void(FieldVisitor&)>& fields, std::span<Reflected* const> objects) {
    InjectVisitor v(objects);
    fields(v);
    return v.writes;
}

}  // namespace engine
