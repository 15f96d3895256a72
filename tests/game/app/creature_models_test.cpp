// The first world's creature and food models, as the game's content holds
// them: what later code finds on them by name, and their clips playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"

namespace {
using namespace engine;

// Matched with starts_with. kRigs and kFood both begin with kModels, so an id that passes the
// kModels test may still belong to either of them, and Ids tests all three.
constexpr std::string_view kModels = "templates/models/", kRigs = "templates/models/rigs/",
                           kFood = "templates/models/food/";
// Node names looked up with Find from the model's root. Renaming one in a form's template without
// changing it here fails that form.
constexpr std::array<const char*, 6> kAnchors = {"Mouth Point", "Hand",         "Weapon",
                                                 "Bar Anchor",  "Level Anchor", "Target Point"};
// Looked for as case-sensitive substrings of the model's name, so "omnivore" would not count. The
// position in this array is also the index into perDiet.
constexpr std::array<const char*, 3> kDiets = {"Omnivore", "Herbivore", "Carnivore"};

// Records the clip events that reach the animated node.
class EventProbe : public Component {
public:
    // Names in order of arrival. Each is stored as its own string, because a string_view does not
    // keep the characters it points to alive.
    std::vector<std::string> events;
    void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
};

// The system is declared after the host because it is built on the host's app, and so it is also
// destroyed first.
struct CreatureModels : ::testing::Test {
    Assets& assets = testing_support::GameContent();
    testing_support::HeadlessApp host;
    AnimationSystem animation{host.app};

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. The message after it is
        // evaluated only on failure, so front() is not called on an empty list.
        ASSERT_TRUE(assets.Errors().empty()) << assets.Errors().front().Text();
        Assets::SetCurrent(&assets);
    }
    void TearDown() override { Assets::SetCurrent(nullptr); }

    // Ids of the templates under templates/models/ (the bases under rigs/ left
    // out), either the creature forms or the food.
    std::vector<std::string> Ids(bool food) const {
        std::vector<std::string> out;
        for (const std::string& id : assets.Ids()) {
            // The last comparison picks the side. With food set, "templates/models/food/nut" gives
            // true != true and stays, while a form gives false != true and is skipped.
            if (!id.starts_with(kModels) || id.starts_with(kRigs) || id.starts_with(kFood) != food) continue;
            // Spawn dereferences this same lookup without checking it, so the ids handed to it
            // should come from here.
            if (assets.Find<Template>(id)) out.push_back(id);
        }
        return out;
    }
    Node* Spawn(const std::string& id) { return assets.Find<Template>(id)->Instantiate(host.Scene()); }

    // The lowest point of what `r` draws, in the space of `model`.
    static float LowestPoint(const Node& model, const MeshRenderer& r) {
        // A renderer without a mesh keeps this huge value: it cannot win the minimum over a whole
        // model, but it does fail a comparison with zero made on it directly.
        float lowest = std::numeric_limits<float>::max();
        // Read from right to left: the renderer's space to the world, then the world to the model.
        // The result therefore does not depend on where the model stands in the scene.
        const glm::mat4 toModel = model.WorldToLocal() * r.GetNode()->LocalToWorld();
        if (r.mesh)
            for (const MeshVertex& v : r.mesh->vertices) lowest = std::min(lowest, (toModel * glm::vec4(v.position, 1)).y);
        return lowest;
    }
    static float LowestPoint(const Node& model) {
        float lowest = std::numeric_limits<float>::max();
        for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>()) lowest = std::min(lowest, LowestPoint(model, *r));
        return lowest;
    }
};

TEST_F(CreatureModels, EveryFormHasItsDietWordOneSkinTheAnchorsAndTheClipsTheGameAsksFor) {
    const std::vector<std::string> forms = Ids(false);
    // Summed over all forms and checked after the loop, unlike the counts that start again for
    // each form.
    std::array<int, kDiets.size()> perDiet{};
    int birds = 0;
    for (const std::string& id : forms) {
        SCOPED_TRACE(id);
        Node* model = Spawn(id);
        const std::string& name = model->Name();
        // The progress bar and the cutscene read the diet and the kind from the name, case and all.
        int diets = 0;
        // A name holding two of the words gives diets = 2 and fails just like a name holding none.
        for (size_t d = 0; d < kDiets.size(); ++d)
            if (name.find(kDiets[d]) != std::string::npos) ++diets, ++perDiet[d];
        EXPECT_EQ(diets, 1) << name << " must name exactly one diet";
        birds += name.find("Bird") != std::string::npos;

        int bodies = 0;
        for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true)) {
            EXPECT_TRUE(r->mesh && r->material) << r->GetNode()->Name() << " draws nothing";
            bodies += r->isBody;
        }
        EXPECT_EQ(bodies, 1) << "one renderer carries the skin that the game swaps";
        for (const char* anchor : kAnchors) EXPECT_NE(model->Find(anchor), nullptr) << anchor;
        // The tolerance works both ways, so floating fails as well as sinking. No frame is stepped
        // in this test, so this is the pose the model is spawned in.
        EXPECT_NEAR(LowestPoint(*model), 0.0f, 0.03f) << "standing on the ground, not in it";
        // The check above needs only one vertex at the ground. With one leg at 0 and another
        // ending at 0.1 it still passes, so every leg renderer is measured alone.
        for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>())
            if (r->GetNode()->Name().starts_with("Leg")) {
                EXPECT_NEAR(LowestPoint(*model, *r), 0.0f, 0.03f) << r->GetNode()->Name() << " reaches the ground";
            }

        auto* animator = model->GetComponent<Animator>();
        ASSERT_TRUE(animator && animator->Controller());
        const AnimatorController& c = *animator->Controller();
        // The first entry spells out std::pair because the list's element type is deduced from it;
        // the entries in bare braces give the compiler nothing to deduce from.
        for (auto [parameter, type] : {std::pair{"Run", ParameterType::Bool}, {"Attack", ParameterType::Trigger},
                                       {"Death", ParameterType::Trigger}}) {
            const int p = c.FindParameter(parameter);
            // Has to be fatal, since a negative index cast to size_t below would reach far outside
            // the parameters.
            ASSERT_GE(p, 0) << parameter;
            EXPECT_EQ(c.parameters[size_t(p)].type, type) << parameter;
        }
        for (const char* clip : {"Idle", "Run", "Attack", "Death"}) EXPECT_NE(c.FindClip(clip), nullptr) << clip;
        // Track paths are resolved from the model's root, so renaming or moving a rig node without
        // updating the clips shows up here.
        for (const AnimationClip& clip : c.clips)
            for (const AnimationTrack& track : clip.tracks)
                EXPECT_NE(model->Find(track.path), nullptr) << clip.name << " moves \"" << track.path << "\"";
        // A missing clip has already been reported above; the condition only keeps the event check
        // from dereferencing null.
        if (const AnimationClip* attack = c.FindClip("Attack")) {
            EXPECT_TRUE(std::ranges::any_of(attack->events, [](auto& e) { return e.name == "AttackComplete"; }));
        }
    }
    // With exactly one diet per form, two forms for each of three diets already make six, so the
    // two minimums agree.
    EXPECT_GE(forms.size(), 6u);
    for (size_t d = 0; d < kDiets.size(); ++d) EXPECT_GE(perDiet[d], 2) << kDiets[d];
    EXPECT_GE(birds, 1);
}

// One run per form through Idle, Run, Attack and Death, where each stage starts from the state the
// one before it left.
TEST_F(CreatureModels, EveryFormRunsAttacksWithItsHitEventAndFallsOver) {
    for (const std::string& id : Ids(false)) {
        SCOPED_TRACE(id);
        Node* model = Spawn(id);
        auto* animator = model->GetComponent<Animator>();
        auto* probe = model->AddComponent<EventProbe>();
        Node* rig = model->Find("Rig");
        ASSERT_TRUE(animator && rig);
        std::vector<Node*> legs;
        for (Node* child : rig->Children())
            if (child->Name().starts_with("Leg")) legs.push_back(child);
        ASSERT_GE(legs.size(), 2u);
        // Taken before the first step, so the swing is measured from the spawned pose and not from
        // a frame of a clip.
        const glm::quat standing = legs[0]->LocalRotation();

        host.Step(2);
        EXPECT_TRUE(animator->IsInState("Idle"));
        animator->SetBool("Run", true);
        float widest = 0.0f;  // of the first leg's swing over a second of running, in degrees
        for (int frame = 0; frame < 60; ++frame) {
            host.Step();
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them: 0.966 means 15 degrees, so a swing of 30. The absolute value is needed because
            // q and -q are the same rotation, and the cap at 1 because rounding above it would
            // make acos return NaN.
            const float cosHalf = std::min(1.0f, std::abs(glm::dot(legs[0]->LocalRotation(), standing)));
            widest = std::max(widest, glm::degrees(2.0f * std::acos(cosHalf)));
        }
        EXPECT_TRUE(animator->IsInState("Run"));
        EXPECT_GT(widest, 20.0f) << "the legs swing";

        animator->SetTrigger("Attack");
        host.Step(60);
        // Exactly one: zero means the event never reached the node, two that one trigger played
        // the attack more than once.
        EXPECT_EQ(std::ranges::count(probe->events, "AttackComplete"), 1);

        animator->SetTrigger("Death");
        // Run is still set to true, so Death has to win over it and still be the state after all
        // 90 steps.
        host.Step(90);
        EXPECT_TRUE(animator->IsInState("Death"));
        // Upright gives up.y = 1 and lying flat gives 0. Below 0.2 means a tilt of more than about
        // 78 degrees.
        const glm::vec3 up = rig->LocalRotation() * glm::vec3(0, 1, 0);
        EXPECT_LT(up.y, 0.2f) << "the body lies on its side";
    }
}

TEST_F(CreatureModels, FoodIsBerriesNutsAndSmallPreyLyingOnTheGround) {
    const std::vector<std::string> food = Ids(true);
    // These three must exist under exactly these ids; further food is allowed and goes through the
    // same checks below.
    for (const char* kind : {"berry", "nut", "beetle"})
        EXPECT_NE(std::ranges::find(food, std::string(kFood) + kind), food.end()) << kind;
    for (const std::string& id : food) {
        SCOPED_TRACE(id);
        Node* model = Spawn(id);
        const auto renderers = model->GetComponentsInChildren<MeshRenderer>(true);
        // Without this, a model with no renderers would pass the loop below with nothing checked.
        ASSERT_FALSE(renderers.empty());
        for (MeshRenderer* r : renderers) EXPECT_TRUE(r->mesh && r->material);
        EXPECT_NEAR(LowestPoint(*model), 0.0f, 0.03f);
    }
}

}  // namespace
