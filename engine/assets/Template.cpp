/*
 * Compiles an object template's JSON into a flat plan once, then builds copies from that plan.
 * Load fills the description tree, and Compile flattens it into nodes with prototype components
 * and one action per reflected field. Build walks the plan twice: first it creates nodes and
 * components and copies plain values, then it fills references, which need their targets to exist.
 * The actions point into the description tree and the prototypes, so neither may change between
 * Compile and the last Build.
 */
#include "engine/assets/Template.h"

#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/core/JsonPreview.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

// Where one reference of a field points: a node of the plan and, for a
// component reference, the position of the component on that node.
struct ResolvedRef {
    int node = -1;
    // Stays -1 for a reference to the node itself; otherwise it indexes the component list of that
    // node's plan.
    int component = -1;
};

// What instantiation does with one reflected field of a component.
struct Template::FieldAction {
    // None is the state of a field the template does not author: copies keep the value their class
    // gives it.
    enum Kind { None, Copy, Refs } kind = None;
    const FieldType* type = nullptr;
    // The prototype is held by unique_ptr, so this address survives moves of the plan that owns
    // it.
    const void* source = nullptr;       // Copy: the prototype's field
    // Points into the template's description tree, which therefore has to stay as it was when
    // Compile ran.
    const FieldSource* refs = nullptr;  // Refs: read again per copy, against the copy
    std::vector<ResolvedRef> resolved;  // Refs: every reference in reading order
};

struct Template::ComponentPlan {
    const ComponentType* type = nullptr;
    std::unique_ptr<Component> prototype;  // holds the authored values
    std::vector<FieldAction> actions;      // by field position
    bool enabled = true;
    // This flag and the next let Build skip a whole walk over the component's fields when no
    // action of that kind exists.
    bool anyCopy = false;
    bool anyRefs = false;
};

struct Template::NodePlan {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    // Index into the plan's nodes, lower than the node's own index; -1 marks the template root.
    int parent = -1;
    size_t childCount = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentPlan> components;
};

// Node and component references of one component's field. At load it
// resolves paths against the plan, checks them and records where each one
// points; at instantiation it replays those records against the new copy, so
// no path is looked up again.
class Template::ReadRefs : public FieldReadContext {
public:
    // Load: resolve and record.
    ReadRefs(const Template& t, const std::unordered_map<std::string, int>& byPath, int node, int scopeUp,
             std::vector<ResolvedRef>* record)
        : owner(t), byPath(&byPath), node(node), scopeUp(scopeUp), record(record) {}
    // Instantiation: replay against the built nodes.
    ReadRefs(const Template& t, const std::vector<ResolvedRef>& replay, Node* const* built)
        : owner(t), node(0), scopeUp(0), replay(&replay), built(built) {}

    // Asset ids name assets of the template's own registry, whichever is current.
    Asset* FindAsset(std::string_view id) override {
        return owner.source ? owner.source->Find(id) : FieldReadContext::FindAsset(id);
    }

    bool ReadNodeRef(const Json& value, Ref<Node>& out, const std::string& location) override {
        // Null adds no record at load and moves no cursor at replay, which keeps the two passes in
        // step. For [null, "a", "b"], two records are stored, and replay reads "a" with cursor 0
        // and "b" with cursor 1.
        if (value.is_null()) return out.Reset(), true;
        if (replay) {
            if (cursor >= replay->size()) return false;
            out = Ref<Node>(built[(*replay)[cursor++].node]);  // null for a root left out
            return true;
        }
        int index = Resolve(value, location);
        if (index < 0) return false;
        // Only the index is recorded and the prototype's own field is left alone, because no scene
        // node exists at load.
        record->push_back({index, -1});
        return true;
    }

    bool ReadComponentRef(const Json& value, FieldRef field, const std::string& location) override {
        const FieldType& t = *field.type;
        if (value.is_null()) return t.assignComponent(field.address, nullptr), true;
        if (replay) {
            if (cursor >= replay->size()) return false;
            ResolvedRef r = (*replay)[cursor++];
            Node* target = built[r.node];
            // The position recorded at load indexes the built node's component list directly, so
            // that list must have the same order as the plan's. A target node that was not built
            // clears the field.
            return t.assignComponent(field.address, target ? target->Components()[size_t(r.component)].get() : nullptr);
        }
        // Without a "path" the empty string stays, which Resolve takes as the base node itself. A
        // bare string value is a path with no wish for a particular class.
        Json path = "";
        const ComponentType* wanted = nullptr;
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it)
                if (it.key() != "path" && it.key() != "type") {
                    Error(location + "/" + it.key(), "a component reference has only \"path\" and \"type\"");
                    return false;
                }
            if (value.contains("path")) path = value["path"];
            if (value.contains("type")) {
                const Json& type = value["type"];
                wanted = type.is_string() ? ComponentRegistry::Find(type.get<std::string>()) : nullptr;
                if (!wanted) {
                    Error(location + "/type", "expected the name of a component class, got " + JsonPreview(type));
                    return false;
                }
            }
        } else if (!value.is_string()) {
            Error(location, "expected a component reference {\"path\": ..., \"type\": ...}");
            return false;
        } else {
            path = value;
        }
        int index = Resolve(path, location + (value.is_object() ? "/path" : ""));
        if (index < 0) return false;
        const auto& candidates = owner.nodes[size_t(index)].components;
        // Takes the first component, in authored order, that is of the wanted class and that the
        // field accepts. Assigning the prototype is the acceptance test, since assignComponent
        // returns false and leaves the field unchanged on a mismatch. With no "type" given, the
        // field's own class alone decides.
        for (size_t k = 0; k < candidates.size(); ++k) {
            Component& c = *candidates[k].prototype;
            if ((!wanted || wanted->is(c)) && t.assignComponent(field.address, &c)) {
                t.assignComponent(field.address, nullptr);  // prototypes never point at each other
                record->push_back({index, int(k)});
                return true;
            }
        }
        const std::string& at = owner.paths[size_t(index)];
        std::string node = at.empty() ? "the template root" : "the node \"" + at + "\"";
        Error(location, node + " has no " + (wanted ? wanted->name : std::string("component")) + " that this field accepts");
        return false;
    }

private:
    int Resolve(const Json& value, const std::string& location) {
        if (!value.is_string()) {
            Error(location, "expected a node path from the template root, got " + JsonPreview(value));
            return -1;
        }
        int base = node;
        // Climbs scopeUp parents to find the node that paths are relative to, stopping at the
        // template root. For a component on "a/b" with scopeUp 1 the base is "a", so the path "c"
        // is looked up as "a/c"; with scopeUp 0 it would be "a/b/c".
        for (int up = 0; up < scopeUp && owner.nodes[size_t(base)].parent >= 0; ++up) base = owner.nodes[size_t(base)].parent;
        std::string path = value.get<std::string>();
        if (path == "." || path.empty()) return base;
        const std::string& prefix = owner.paths[size_t(base)];
        std::string full = prefix.empty() ? path : prefix + "/" + path;
        if (auto it = byPath->find(full); it != byPath->end()) return it->second;
        Error(location, "no node \"" + path + "\" in the template" + (prefix.empty() ? "" : " below \"" + prefix + "\""));
        return -1;
    }

    const Template& owner;
    const std::unordered_map<std::string, int>* byPath = nullptr;  // load only
    // The node and scopeUp matter only while resolving; replay works from finished indices and
    // passes 0 for both.
    int node;
    int scopeUp;
    std::vector<ResolvedRef>* record = nullptr;
    const std::vector<ResolvedRef>* replay = nullptr;
    Node* const* built = nullptr;
    // Next record to replay. It starts at 0 for each field, because RefFields creates a new
    // context per field.
    size_t cursor = 0;
};

// Sets the reference fields of a new component from their records.
class Template::RefFields : public FieldVisitor {
public:
    RefFields(const Template& t, const std::vector<FieldAction>& actions, Node* const* built)
        : owner(t), actions(actions), built(built) {}
    void Visit(std::string_view, FieldRef f) override {
        // Actions are matched by position, so the counter must advance for every visited field,
        // even those left alone. TypeOf yields one instance per type, so the pointer comparison
        // confirms that the field at this position has the type seen at load.
        if (i < actions.size() && actions[i].kind == FieldAction::Refs && actions[i].type == f.type) {
            const FieldAction& a = actions[i];
            ReadRefs context(owner, a.resolved, built);
            context.file = a.refs->file;
            // Runs the same JSON reader as at load over the same value, so references come up in
            // the order in which they were recorded.
            ReadField(a.refs->value, f, context, a.refs->location);
        }
        ++i;
    }

private:
    const Template& owner;
    const std::vector<FieldAction>& actions;
    Node* const* built;
    size_t i = 0;
};

// Copies the authored values of the prototype into a new component.
class Template::CopyFields : public FieldVisitor {
public:
    explicit CopyFields(const std::vector<FieldAction>& actions) : actions(actions) {}
    void Visit(std::string_view, FieldRef f) override {
        // Uses the type's own copy function, so an optional field gets a separate element rather
        // than sharing the prototype's.
        if (i < actions.size() && actions[i].kind == FieldAction::Copy && actions[i].type == f.type)
            f.type->copy(f.address, actions[i].source);
        ++i;
    }

private:
    const std::vector<FieldAction>& actions;
    size_t i = 0;
};

Template::Template() = default;
// Defined here because destroying the plans needs the complete types declared above.
Template::~Template() = default;
size_t Template::NodeCount() const { return nodes.size(); }

void Template::Load(const Json& json, AssetLoader& loader) {
    source = &loader.GetAssets();
    // Starts from an empty description so that nothing from an earlier load remains; Compile then
    // replaces the plans that pointed into the old one.
    desc = NodeDesc{};
    ApplyNodeJson(desc, json, "", loader, 0);
    if (!json.contains("name")) {
        // Falls back to the last part of the id: "ui/healthbar" gives "healthbar", and an id
        // without a slash is used whole.
        size_t slash = Id().rfind('/');
        desc.name = slash == std::string::npos ? Id() : Id().substr(slash + 1);
    }
    Compile(loader);
}

void Template::Compile(AssetLoader& loader) {
    nodes.clear();
    paths.clear();
    std::vector<const NodeDesc*> descs;
    // Walks depth first and appends a node before its children, so a parent's index is always
    // lower than theirs. A root with children A and C, and B under A, becomes root 0, A 1, B 2, C
    // 3 with parents -1, 0, 1, 0. The lambda receives itself as an argument in order to recurse.
    // The nodes, paths and descs lists grow together and share one index.
    auto flatten = [&](auto& self, const NodeDesc& d, int parent, const std::string& path) -> void {
        int index = int(nodes.size());
        NodePlan p;
        p.name = d.name;
        // Properties the description leaves unset keep the defaults of NodePlan.
        if (d.tag) p.tag = *d.tag;
        if (d.layer) p.layer = *d.layer;
        if (d.active) p.active = *d.active;
        if (d.position) p.position = *d.position;
        if (d.rotation) p.rotation = QuatFromEuler(*d.rotation);
        if (d.scale) p.scale = *d.scale;
        p.parent = parent;
        p.childCount = d.children.size();
        nodes.push_back(std::move(p));
        paths.push_back(path);
        descs.push_back(&d);
        for (const NodeDesc& child : d.children)
            self(self, child, index, path.empty() ? child.name : path + "/" + child.name);
    };
    flatten(flatten, desc, -1, "");

    // Every prototype exists before any field is read, so component
    // references may point at any node.
    for (size_t i = 0; i < nodes.size(); ++i)
        for (const ComponentDesc& cd : descs[i]->components) {
            ComponentPlan plan;
            plan.type = cd.type;
            plan.prototype = cd.type->make();
            plan.enabled = cd.enabled.value_or(true);
            nodes[i].components.push_back(std::move(plan));
        }

    // Paths are unique up to sibling names; a reference takes the first node of a path.
    std::unordered_map<std::string, int> byPath;
    // emplace does not overwrite an existing key, which is what makes the first of two equal paths
    // win.
    for (size_t i = 0; i < paths.size(); ++i) byPath.emplace(paths[i], int(i));

    std::vector<ContentError> elsewhere;  // problems of a base file are reported by its own load
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t k = 0; k < nodes[i].components.size(); ++k) {
            ComponentPlan& plan = nodes[i].components[k];
            const ComponentDesc& cd = descs[i]->components[k];
            FieldList fields;
            plan.type->fields(*plan.prototype, fields);
            // One action per declared field, all None at first; the position is the key that
            // CopyFields and RefFields count along.
            plan.actions.resize(fields.entries.size());
            for (const auto& [name, source] : cd.fields) {
                std::vector<ResolvedRef> resolved;
                ReadRefs context(*this, byPath, int(i), source.scopeUp, &resolved);
                context.file = source.file;
                context.errors = source.file == loader.file ? loader.errors : &elsewhere;
                size_t j = 0;
                while (j < fields.entries.size() && fields.entries[j].name != name) ++j;
                if (j == fields.entries.size()) {
                    std::string known;
                    for (auto& e : fields.entries) known += (known.empty() ? "" : ", ") + std::string(e.name);
                    context.Error(source.location, "unknown field \"" + name + "\" of " + plan.type->name +
                                                       (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
                    // An unknown name or an unreadable value skips only this field; the remaining
                    // fields are still read, so one load can report several problems.
                    continue;
                }
                FieldRef field = fields.entries[j].field;
                if (!ReadField(source.value, field, context, source.location)) continue;
                FieldAction& action = plan.actions[j];
                action.type = field.type;
                // One resolved reference is enough to have the whole field read again per copy. A
                // field whose references are all null has no records and is copied from the
                // prototype like a plain value, as are asset pointers.
                if (!resolved.empty()) {
                    action.kind = FieldAction::Refs;
                    action.refs = &source;
                    action.resolved = std::move(resolved);
                    plan.anyRefs = true;
                } else {
                    action.kind = FieldAction::Copy;
                    action.source = field.address;
                    plan.anyCopy = true;
                }
            }
        }
}

Node* Template::Build(Scene& scene, Node* parent, const glm::vec3* position, const glm::quat* rotation,
                      std::vector<Node*>* roots) const {
    if (nodes.empty()) {
        Log::Error(Format("Template {0} did not load and cannot be instantiated", Id()));
        return nullptr;
    }
    // Building the children as scene roots leaves the template root out.
    const size_t first = roots ? 1 : 0;
    if (roots && !nodes[0].components.empty())
        Log::Error(Format("Template {0}: the components of its root are not built when its children become scene roots",
                          Id()));
    auto lease = builtScratch.Borrow();
    std::vector<Node*>& built = *lease;
    // Has one slot per planned node, so plan indices work on it unchanged; nodes not built remain
    // null.
    built.assign(nodes.size(), nullptr);
    // Paired with EndBuild below; a new early return between the two would leave the build open.
    scene.BeginBuild();
    for (size_t i = first; i < nodes.size(); ++i) {
        const NodePlan& p = nodes[i];
        // The parent's slot is already filled because parents precede children in the plan.
        // Children of a root left out find null there and so become scene roots, collected just
        // below.
        Node* under = p.parent < 0 ? parent : built[size_t(p.parent)];
        Node* n = scene.CreateNode(p.name, under);
        n->Reserve(p.components.size(), p.childCount);
        built[i] = n;
        if (roots && !under) roots->push_back(n);
        // A copy's root keeps its own write epoch (a creature, a food, a
        // chunk), so writes inside one copy leave its neighbours resting.
        if (i == 0) n->SetEpochRoot(true);
        if (p.tag != n->Tag()) n->SetTag(p.tag);
        n->SetLayer(p.layer);
        if (!p.active) n->SetActive(false);
        n->SetLocalPosition(p.position);
        n->SetLocalRotation(p.rotation);
        n->SetLocalScale(p.scale);
        for (const ComponentPlan& plan : p.components) {
            Component* c = plan.type->add(*n);
            if (!plan.enabled) c->SetEnabled(false);
            if (plan.anyCopy) {
                CopyFields copy(plan.actions);
                plan.type->fields(*c, copy);
            }
        }
    }
    // References last: they may point at any node or component of the copy.
    for (size_t i = first; i < nodes.size(); ++i)
        for (size_t k = 0; k < nodes[i].components.size(); ++k) {
            const ComponentPlan& plan = nodes[i].components[k];
            if (!plan.anyRefs) continue;
            RefFields refs(*this, plan.actions, built.data());
            plan.type->fields(*built[i]->Components()[k], refs);
        }
    // Applied after the authored local transform, so the caller's placement wins. When the root is
    // left out there is nothing to place.
    if (position && built[0]) built[0]->SetPosition(*position);
    if (rotation && built[0]) built[0]->SetRotation(*rotation);
    scene.EndBuild();
    return built[0];
}

std::vector<Node*> Template::InstantiateRoots(Scene& scene) const {
    std::vector<Node*> roots;
    // Build returns null in this mode, as the template root is never created; the result comes
    // back through the list, which stays empty if the template did not load.
    Build(scene, nullptr, nullptr, nullptr, &roots);
    return roots;
}

Node* Template::Instantiate(Scene& scene, Node* parent) const { return Build(scene, parent, nullptr, nullptr, nullptr); }

Node* Template::Instantiate(Scene& scene, Node* parent, const glm::vec3& position, const glm::quat& rotation) const {
    return Build(scene, parent, &position, &rotation, nullptr);
}

namespace {
Scene* SceneFor(Node* parent) {
    // A given parent decides the scene, even when another one is current; the current scene serves
    // only parentless copies.
    Scene* scene = parent ? &parent->GetScene() : Scene::Current();
    if (!scene) Log::Error("Instantiate needs a scene: none is current");
    return scene;
}
}  // namespace

Node* Instantiate(const Template& original, Node* parent) {
    Scene* scene = SceneFor(parent);
    return scene ? original.Instantiate(*scene, parent) : nullptr;
}

Node* Instantiate(const Template& original, Node* parent, const glm::vec3& position, const glm::quat& rotation) {
    Scene* scene = SceneFor(parent);
    return scene ? original.Instantiate(*scene, parent, position, rotation) : nullptr;
}

}  // namespace engine
