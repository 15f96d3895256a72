// Content costs: building copies of a template (per node, creation callbacks
// included) and loading a whole content folder.
#include <benchmark/benchmark.h>

#include "BenchCounters.h"
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/app/GameModule.h"

namespace {

namespace fs = std::filesystem;

// The numbers must agree with the entries below, which tie the names used in JSON to them.
enum class EBenchKind { Food = 0, Npcs = 1 };
// The unnamed parameter only selects the overload for this enum. The array is static because the
// returned span does not own it and must stay valid after the call.
std::span<const engine::EnumEntry> EnumEntries(EBenchKind) {
    static constexpr engine::EnumEntry entries[] = {{"Food", 0}, {"Npcs", 1}};
    return entries;
}

// `health` is not listed in Fields, so JSON cannot set it; OnCreate takes it from maxHealth. That
// gives every copied node a small creation callback to run, which is part of the cost being
// measured.
struct BenchHealth : engine::Component {
    int maxHealth = 10;
    float regen = 0;
    glm::vec4 tint{1.0f};
    int health = 0;
    void OnCreate() override { health = maxHealth; }
    void Fields(engine::FieldVisitor& v) {
        v.Field("maxHealth", maxHealth);
        v.Field("regen", regen);
        v.Colour("tint", tint);
    }
};

// Holds one reference to a node and one to a component, so that building a tree also has
// references to fill in. `linked` is worked out in OnCreate and is not read from JSON.
struct BenchLink : engine::Component {
    engine::Ref<engine::Node> target;
    engine::Ref<BenchHealth> health;
    std::string label;
    bool linked = false;
    void OnCreate() override { linked = bool(target); }
    void Fields(engine::FieldVisitor& v) {
        v.Field("target", target);
        v.Field("health", health);
        v.Field("label", label);
    }
};

// A plain struct inside the stage's PointsData list. It is not an asset, so it has no registration
// and is reached only through BenchStage's fields.
struct BenchPoints {
    EBenchKind Type = EBenchKind::Food;
    std::vector<engine::Template*> Objects;
    void Fields(engine::FieldVisitor& v) {
        v.Field("Type", Type);
        v.Field("Objects", Objects);
    }
};

// Mixes the kinds of reference a loader has to resolve: a pointer to its own type, single
// templates, a list of templates, and a list of structs with templates inside. Omnivore is
// declared as the base Asset, and the written content points it at a BenchCreature. References
// left out of the JSON stay null.
struct BenchStage : engine::Asset {
    int Stage = 0;
    BenchStage* NextStage = nullptr;
    engine::Template* StartingChunk = nullptr;
    std::vector<engine::Template*> ChunksList;
    std::vector<BenchPoints> PointsData;
    engine::Asset* Omnivore = nullptr;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("Stage", Stage);
        v.Field("NextStage", NextStage);
        v.Field("StartingChunk", StartingChunk);
        v.Field("ChunksList", ChunksList);
        v.Field("PointsData", PointsData);
        v.Field("Omnivore", Omnivore);
    }
};

struct BenchCreature : engine::Asset {
    float Speed = 0;
    int Health = 0;
    engine::Template* Object = nullptr;
    BenchCreature* NextCreature = nullptr;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("Speed", Speed);
        v.Field("Health", Health);
        v.Field("Object", Object);
        v.Field("NextCreature", NextCreature);
    }
};

// The strings are the "type" values used in the JSON below, so this must run before any text is
// resolved. Each benchmark calls it for itself and so does not depend on another having run first.
void Register() {
    engine::Log::SetQuiet(true);
    engine::ComponentRegistry::Register<BenchHealth>("BenchHealth");
    engine::ComponentRegistry::Register<BenchLink>("BenchLink");
    engine::AssetTypes::Register<BenchStage>("BenchStage");
    engine::AssetTypes::Register<BenchCreature>("BenchCreature");
}

// A node tree of `count` nodes: a root with groups of four, every node with a
// health component and every other one with a link to a sibling's health.
std::string TreeJson(int count, const char* base = nullptr) {
    // The text is built so that it always ends in "]}", closing the children list and then the
    // root. WriteSyntheticContent relies on those two characters when it adds a child.
    std::string s = "{\"type\": \"Template\"";
    if (base) s.append(", \"base\": \"").append(base).append("\"");
    s += ", \"components\": [{\"type\": \"BenchHealth\", \"maxHealth\": 30}], \"children\": [";
    // Starts at one for the root, and both loops test it, so the tree has exactly `count` nodes
    // and the last group may be short. A count of 8 gives the root, G0 with three children, and G1
    // with two: 1 + 4 + 3.
    int made = 1;
    for (int g = 0; made < count; ++g) {
        if (g) s += ",";
        std::string group = std::string("G") + std::to_string(g);
        s += "{\"name\": \"" + group + std::string("\", \"position\": [") + std::to_string(g) + ", 0, 1], \"components\": [" +
             "{\"type\": \"BenchHealth\", \"regen\": 0.5, \"tint\": \"#80ff40\"}]";
        ++made;
        s += ", \"children\": [";
        for (int k = 0; k < 3 && made < count; ++k, ++made) {
            if (k) s += ",";
            s += std::string("{\"name\": \"N") + std::to_string(k) + "\", \"scale\": 0.5, \"components\": [{\"type\": \"BenchHealth\"}";
            // Children 0 and 2 of a group carry the link. It names their own parent group, once as
            // a node and once as the path to its health component.
            if (k % 2 == 0)
                s += ", {\"type\": \"BenchLink\", \"label\": \"l\", \"target\": \"" + group +
                     "\", \"health\": {\"path\": \"" + group + "\"}}";
            s += "]}";
        }
        s += "]}";
    }
    return s + "]}";
}

// Copies of a template of state.range(0) nodes; every 1000 copies (or fewer
// for large trees) are destroyed outside the timing.
void BM_InstantiateTemplate(benchmark::State& state) {
    Register();
    // The folder name does not matter, as the text is handed over with AddText and LoadContent is
    // not called.
    engine::Assets assets("unused");
    assets.AddText("bench/tree", TreeJson(int(state.range(0))));
    if (!assets.Resolve()) state.SkipWithError("template did not load");
    const engine::Template* t = assets.Find<engine::Template>("bench/tree");
    engine::Scene scene;
    std::vector<engine::Node*> copies;
    // Keeps about 50,000 nodes alive at most: 1000 copies of a 50 node tree, or 10 copies of a
    // 5000 node tree. The lower bound of 1 covers trees above 50,000 nodes, where the division
    // gives 0. Reserving up front also keeps the vector from growing inside the timed loop.
    copies.reserve(size_t(std::max<int64_t>(1, 50000 / state.range(0))));
    for (auto _ : state) {
        copies.push_back(t->Instantiate(scene));
        // A full batch is destroyed with the clock stopped, so the result is the cost of building
        // alone. Copies left over when the loop ends go with the scene.
        if (copies.size() == copies.capacity()) {
            state.PauseTiming();
            for (engine::Node* n : copies) scene.DestroyImmediate(n);
            copies.clear();
            state.ResumeTiming();
        }
    }
    state.counters["nodes"] = double(t->NodeCount());
    state.counters["per_node"] = bench::TimePerItem(double(t->NodeCount()));
}

// Reading and compiling one template of state.range(0) nodes (parse once).
void BM_LoadTemplate(benchmark::State& state) {
    Register();
    // Built once outside the loop, so that putting the JSON together is not timed.
    std::string text = TreeJson(int(state.range(0)));
    for (auto _ : state) {
        // A new store for each iteration, or the template would already be there. Its destruction
        // at the end of the loop body is part of the measured time.
        engine::Assets assets("unused");
        assets.AddText("bench/tree", text);
        if (!assets.Resolve()) state.SkipWithError("template did not load");
    }
    state.counters["nodes"] = double(state.range(0));
}

// A folder shaped like the game's full content: 3 worlds of 10 stages, 60
// creature variants over 3 archetypes, 40 chunks of 60 nodes, props, pools.
fs::path WriteSyntheticContent() {
    // The process id keeps two benchmark runs at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / (std::string("ostrel_bench_content_") + std::to_string(::getpid()));
    fs::remove_all(root);
    // An id is the path below the root without ".json", and the same string is used to refer to
    // the asset from other files. The stream closes at the end of its statement, so each file is
    // complete before loading begins.
    auto write = [&](const std::string& id, const std::string& text) {
        fs::path p = root / (id + ".json");
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    };
    for (int a = 0; a < 3; ++a) write(std::string("templates/creatures/archetype_") + std::to_string(a), TreeJson(25));
    for (int p = 0; p < 20; ++p) write(std::string("templates/props/prop_") + std::to_string(p), TreeJson(8));
    for (int c = 0; c < 40; ++c) {
        std::string chunk = TreeJson(60);
        // Inserts one more child just before the closing "]}", so the chunk holds a node built on
        // a prop template. The leading comma is valid because a tree of 60 nodes already has
        // children. Chunk 25 uses prop 25 % 20 = 5.
        chunk.insert(chunk.size() - 2, std::string(", {\"base\": \"templates/props/prop_") + std::to_string(c % 20) + "\"}");
        write(std::string("templates/chunks/chunk_") + std::to_string(c), chunk);
    }
    for (int c = 0; c < 60; ++c) {
        std::string arche = std::string("templates/creatures/archetype_") + std::to_string(c % 3);
        // A form changes its archetype in two places: maxHealth becomes 10 + c on the root, and
        // the inherited child G0 is scaled. G0 exists in every archetype, as each is a tree of 25
        // nodes. The remainder by 3 must follow the number of archetypes written above.
        write(std::string("templates/creatures/form_") + std::to_string(c),
              "{\"type\": \"Template\", \"base\": \"" + arche +
                  std::string("\", \"components\": [{\"type\": \"BenchHealth\", \"maxHealth\": ") + std::to_string(10 + c) +
                  "}], \"children\": [{\"name\": \"G0\", \"scale\": 1.5}]}");
        // NextCreature closes a ring, as form 59 points back to form 0. Most of these links name a
        // file written later, so the loader has to cope with forward and circular references.
        write(std::string("creatures/form_") + std::to_string(c),
              "{\"type\": \"BenchCreature\", \"Speed\": 3.5, \"Health\": 40, \"Object\": \"templates/creatures/form_" +
                  std::to_string(c) + std::string("\", \"NextCreature\": \"creatures/form_") + std::to_string((c + 1) % 60) + "\"}");
    }
    for (int w = 0; w < 3; ++w)
        for (int s = 0; s < 10; ++s) {
            std::string id = std::string("stages/world") + std::to_string(w) + std::string("_") + std::to_string(s);
            // The stages of a world form a ring too: stage 9 leads to stage 0 of the same world.
            std::string next = std::string("stages/world") + std::to_string(w) + std::string("_") + std::to_string((s + 1) % 10);
            std::string chunks;
            // Eight chunks in a row starting at s * 3, so neighbouring stages share five: stage 0
            // lists 0 to 7 and stage 1 lists 3 to 10. The world number plays no part, so all three
            // worlds refer to the same chunks.
            for (int k = 0; k < 8; ++k)
                chunks.append(k ? ", " : "").append("\"templates/chunks/chunk_").append(std::to_string((s * 3 + k) % 40)).append("\"");
            write(id, std::string("{\"type\": \"BenchStage\", \"Stage\": ") + std::to_string(s) + ", \"NextStage\": \"" + next +
                          std::string("\", \"StartingChunk\": \"templates/chunks/chunk_") + std::to_string(s) + "\", \"ChunksList\": [" +
                          chunks + std::string("], \"Omnivore\": \"creatures/form_") + std::to_string(s) +
                          "\", \"PointsData\": [{\"Type\": \"Food\", \"Objects\": [\"templates/props/prop_1\"]}," +
                          " {\"Type\": \"Npcs\", \"Objects\": [\"templates/creatures/form_2\"]}]}");
        }
    return root;
}

// Shared by both folder benchmarks. Each iteration loads into an empty store, and the time
// includes freeing it again.
void LoadFolder(benchmark::State& state, const std::string& root) {
    size_t count = 0;
    for (auto _ : state) {
        engine::Assets assets(root);
        if (!assets.LoadContent()) {
            // Reports the first load error as the reason, if there is one. The break is needed
            // because SkipWithError does not leave the loop by itself.
            state.SkipWithError(assets.Errors().empty() ? "load failed" : assets.Errors()[0].Text().c_str());
            break;
        }
        // Copied out here because the store is gone when the iteration ends.
        count = assets.Count();
    }
    state.counters["assets"] = double(count);
}

void BM_LoadSyntheticFullContent(benchmark::State& state) {
    Register();
    // Writing and removing the files stay outside the timed loop in LoadFolder.
    fs::path root = WriteSyntheticContent();
    LoadFolder(state, root.string());
    fs::remove_all(root);
}

// The real content folder of the source tree (whatever it holds today), with
// the game's own classes registered as the game does.
void BM_LoadContentFolder(benchmark::State& state) {
    Register();
    // Adds the game's types to the ones above, since its content names them in its "type" fields.
    Ostrel::RegisterGame();
    LoadFolder(state, engine::Assets::DefaultContentRoot());
}

}  // namespace

// Fixed iteration counts give whole batches: 10000 copies are ten of 1000, and the 200 below are
// twenty of 10. They also bound the untimed clearing work, which the library would not see when
// choosing a count by measured time.
BENCHMARK(BM_InstantiateTemplate)->Arg(50)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantiateTemplate)->Arg(5000)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadTemplate)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSyntheticFullContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadContentFolder)->Unit(benchmark::kMillisecond);
