// Every value of a realistic template replaced by values of every other kind
// must load without a crash, each problem reported against the file.
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/scene/Scene.h"

using namespace assets_test;

namespace {

// Valid as it stands, with strings, numbers, a flag, lists, nested objects and references to a
// child node, so replacing one value at a time reaches many kinds of field.
const char* kBase = R"({"type": "Template", "tag": "Creature",
    "components": [{"type": "Follower", "target": "Food", "health": {"path": "Food", "type": "Health"},
                    "waypoints": ["", "Food"], "label": "x"}],
    "children": [{"name": "Food", "layer": 2, "position": [0, 1, 0], "scale": 2,
                  "components": [{"type": "Health", "maxHealth": 3, "regen": 1.5, "enabled": true}]}]})";

// Uses the base in two places, for the root and for the child Pup, and names Food again with a
// maxHealth of 4 where the base has 3. Mutations here therefore also hit the merging of templates.
const char* kVariant = R"({"type": "Template", "base": "t/base", "name": "V",
    "children": [{"name": "Food", "components": [{"type": "Health", "maxHealth": 4}]},
                 {"base": "t/base", "name": "Pup", "rotation": [0, 90, 0]}]})";

// Collects a pointer to the value itself and then to whatever it contains, parents before
// children. For {"a": [1]} the list is the root, /a and /a/0, so whole objects and lists get
// replaced as well as single values.
void Paths(const engine::Json& j, const engine::Json::json_pointer& at, std::vector<engine::Json::json_pointer>& out) {
    out.push_back(at);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) Paths(*it, at / it.key(), out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) Paths(j[i], at / i, out);
}

}  // namespace

TEST(ContentMutation, EveryValueOfEveryKindLoadsWithoutACrash) {
    RegisterTypes();
    // "t/mut" is the id of the mutated template itself, so putting it into a base field makes a
    // template its own base. 1e300 is a valid JSON number that is too large for a float.
    const engine::Json replacements[] = {nullptr, 7, -1, 1e300, "t/base", "t/mut", "Food", engine::Json::array(),
                                         engine::Json::object(), true};
    for (const char* text : {kBase, kVariant}) {
        engine::Json doc = engine::Json::parse(text);
        std::vector<engine::Json::json_pointer> paths;
        Paths(doc, engine::Json::json_pointer(), paths);
        for (const auto& path : paths) {
            // The empty pointer stands for the whole document, which is left in place so that each
            // round changes a part of a template.
            if (path.empty()) continue;
            for (const engine::Json& r : replacements) {
                // Starts from an unchanged copy each time, so a failure can be put down to the
                // single path and value in the message.
                engine::Json mutated = doc;
                mutated[path] = r;
                engine::Assets assets("unused");
                // The base is added intact in each round, even when the mutated text was made from
                // it. An error against any file but mut.json would thus be blamed on the wrong
                // one.
                assets.AddText("t/base", kBase);
                assets.AddText("t/mut", mutated.dump(), "mut.json");
                // The result is ignored on purpose: some replacements are still valid content and
                // others are not, and both outcomes are fine here.
                assets.Resolve();
                for (const engine::ContentError& e : assets.Errors())
                    ASSERT_EQ(e.file, "mut.json") << path.to_string() << " = " << r.dump() << ": " << e.Text();
                // Whatever loaded can be built.
                engine::Scene scene;
                // A template with errors may still be found, so building it checks that half-read
                // data does no harm later on.
                if (auto* t = assets.Find<engine::Template>("t/mut")) t->Instantiate(scene);
            }
        }
    }
}
