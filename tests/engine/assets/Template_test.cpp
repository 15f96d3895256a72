/*
 * Instantiates templates written as in-memory JSON and checks the node trees that come out:
 * inheritance, nesting, references, creation callbacks and placement. The fixture adds three
 * templates that build on one another and resolves them before each test; a test that adds more
 * text has to resolve again before it can use it. The component types from TestTypes.h act as
 * probes: one holds the references under test, the other records what its creation callback could
 * see. The last test runs without the fixture and sets up two registries of its own.
 */
#include "engine/assets/Template.h"

#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/scene/Scene.h"
#include "support/ContentErrors.h"

using namespace assets_test;

namespace {

// A creature archetype, a variant of it, and a chunk that nests the variant twice.
class TemplateTest : public ::testing::Test {
protected:
    // Registers the types before the text that names them is resolved. The templates depend on
    // each other (den on wolf, wolf on base), so Resolve runs once, after all three are added. A
    // fatal failure here makes googletest skip the test body, so the tests can use the templates
    // without checking for load errors.
    void SetUp() override {
        RegisterTypes();
        // Reference paths start at the root of the template that writes them: "" is the root
        // itself and "Food/Model" its grandchild. The health reference uses the long form, with a
        // path and a component type.
        assets.AddText("creatures/base", R"({
            "type": "Template",
            "tag": "Creature",
            "components": [
                {"type": "Follower", "target": "Food/Model", "health": {"path": "Food", "type": "Health"},
                 "waypoints": ["", "Food", "Food/Model"]}
            ],
            "children": [
                {"name": "Food", "layer": 3, "components": [{"type": "Health", "maxHealth": 20}],
                 "children": [{"name": "Model", "scale": 2, "rotation": [0, 90, 0]}]}
            ]
        })");
        // Food matches a child of the base by name, so its Health entry changes that child, while
        // Tail and Ear are new. Tail is an inactive node and Ear has a disabled component, so the
        // two ways of being off are tested apart.
        assets.AddText("creatures/wolf", R"({
            "type": "Template", "base": "creatures/base",
            "components": [{"type": "Follower", "label": "wolf"}],
            "children": [
                {"name": "Food", "components": [{"type": "Health", "regen": 2}]},
                {"name": "Tail", "active": false, "components": [{"type": "Health", "maxHealth": 1}]},
                {"name": "Ear", "components": [{"type": "Follower", "enabled": false}]}
            ]
        })");
        // Pup leaves the wolf's own target alone. Pup2 overrides it with an empty path, which
        // counts from the file that wrote it and so means Den, not Pup2.
        assets.AddText("chunks/den", R"({
            "type": "Template", "name": "Den",
            "components": [{"type": "Follower", "target": "Pup/Food/Model", "label": "den"}],
            "children": [
                {"base": "creatures/wolf", "name": "Pup", "position": [1, 0, 0]},
                {"base": "creatures/wolf", "name": "Pup2", "components": [{"type": "Follower", "target": ""}]}
            ]
        })");
        ASSERT_TRUE(assets.Resolve()) << Errors();
    }
    std::string Errors() const { return testing_support::ErrorsOf(assets); }
    // Declared before the scene, so the scene and its nodes are destroyed while the templates
    // still exist.
    engine::Assets assets{"unused"};
    engine::Scene scene;
};

}  // namespace

TEST_F(TemplateTest, CopiesGetReferencesIntoThemselves) {
    const engine::Template* wolf = assets.Find<engine::Template>("creatures/wolf");
    ASSERT_NE(wolf, nullptr);
    // The root, Food and Model from the base, plus Tail and Ear from the variant.
    EXPECT_EQ(wolf->NodeCount(), 5u);

    engine::Node* a = wolf->Instantiate(scene);
    engine::Node* b = wolf->Instantiate(scene);
    for (engine::Node* copy : {a, b}) {
        // Neither the wolf nor its base gives a name, so the copy takes the last part of the asset
        // id. The tag is inherited from the base.
        EXPECT_EQ(copy->Name(), "wolf");
        EXPECT_EQ(copy->Tag(), "Creature");
        auto* f = copy->GetComponent<Follower>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->label, "wolf");
        EXPECT_EQ(f->target.Get(), copy->Find("Food/Model"));
        EXPECT_EQ(f->health.Get(), copy->Find("Food")->GetComponent<Health>());
        ASSERT_EQ(f->waypoints.size(), 3u);
        // The empty path resolves to the root of this copy, not to a null reference.
        EXPECT_EQ(f->waypoints[0].Get(), copy);
        EXPECT_EQ(f->waypoints[2].Get(), copy->Find("Food/Model"));
    }
    // The loop compares each copy with itself; this line shows that the two copies do not share a
    // target.
    EXPECT_NE(a->GetComponent<Follower>()->target.Get(), b->GetComponent<Follower>()->target.Get());
}

TEST_F(TemplateTest, VariantOverridesFieldsKeepsBaseValuesAndAddsChildren) {
    engine::Node* wolf = assets.Find<engine::Template>("creatures/wolf")->Instantiate(scene);
    engine::Node* food = wolf->Find("Food");
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->Layer(), 3);
    auto* h = food->GetComponent<Health>();
    EXPECT_EQ(h->maxHealth, 20);  // from the base
    EXPECT_EQ(h->regen, 2.0f);    // from the variant
    EXPECT_EQ(food->Components().size(), 1u);  // merged, not added
    engine::Node* model = wolf->Find("Food/Model");
    // The variant never mentions Model, so this node comes whole from the base. The single number
    // 2 in the text sets all three axes.
    EXPECT_EQ(model->LocalScale(), glm::vec3(2.0f));
    EXPECT_NEAR(model->LocalEulerAngles().y, 90.0f, 1e-3f);
    engine::Node* tail = wolf->Find("Tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_FALSE(tail->ActiveSelf());
    EXPECT_EQ(tail->GetComponent<Health>()->maxAtCreate, -1);  // inactive: no creation callback yet
    // Activating the node runs the creation callback that was held back, and it copies the
    // authored maxHealth of 1.
    tail->SetActive(true);
    EXPECT_EQ(tail->GetComponent<Health>()->maxAtCreate, 1);
    EXPECT_FALSE(wolf->Find("Ear")->GetComponent<Follower>()->Enabled());

    engine::Node* base = assets.Find<engine::Template>("creatures/base")->Instantiate(scene);
    // The base text sets no regen, so 0.5 is the default of the component class. A merge that
    // wrote into the base would show 2 here.
    EXPECT_EQ(base->Find("Food")->GetComponent<Health>()->regen, 0.5f);  // the base is untouched
    EXPECT_EQ(base->Find("Tail"), nullptr);
}

TEST_F(TemplateTest, NestedTemplatesKeepTheirOwnPathsAndOuterPathsReachInside) {
    engine::Node* den = assets.Find<engine::Template>("chunks/den")->Instantiate(scene);
    EXPECT_EQ(den->Name(), "Den");
    engine::Node* pup = den->Find("Pup");
    ASSERT_NE(pup, nullptr);
    EXPECT_EQ(pup->LocalPosition(), glm::vec3(1, 0, 0));
    // The path was written in the base creature, so it counts from Pup and not from Den, although
    // Den is the root of the whole copy.
    EXPECT_EQ(pup->GetComponent<Follower>()->target.Get(), pup->Find("Food/Model"));  // inside the nested copy
    EXPECT_EQ(den->GetComponent<Follower>()->target.Get(), den->Find("Pup/Food/Model"));
    EXPECT_EQ(den->Find("Pup2")->GetComponent<Follower>()->target.Get(), den);  // the outer file's root
}

TEST_F(TemplateTest, CreationCallbacksSeeAuthoredFieldsAndReferences) {
    engine::Node* wolf = assets.Find<engine::Template>("creatures/wolf")->Instantiate(scene);
    auto* h = wolf->Find("Food")->GetComponent<Health>();
    EXPECT_EQ(h->maxAtCreate, 20);
    // Health sits on Food and looks for the Follower from the root, so this holds only if
    // references on other nodes are also set before the first callback.
    EXPECT_TRUE(h->followerSeenAtCreate);  // references are set before any OnCreate

    // Inside an enclosing build scope the callbacks wait for the scope to close.
    scene.BeginBuild();
    engine::Node* late = assets.Find<engine::Template>("creatures/wolf")->Instantiate(scene);
    // The node and its component can already be found, but -1 shows that OnCreate has not run yet.
    EXPECT_EQ(late->Find("Food")->GetComponent<Health>()->maxAtCreate, -1);
    scene.EndBuild();
    EXPECT_EQ(late->Find("Food")->GetComponent<Health>()->maxAtCreate, 20);
}

TEST_F(TemplateTest, InstantiateUnderAParentAtAWorldPose) {
    engine::Node* holder = scene.CreateNode("Holder");
    holder->SetPosition({10, 0, 0});
    const auto* wolf = assets.Find<engine::Template>("creatures/wolf");
    // The pose is in world space. The holder stands at x = 10 without rotation, so world (0, 0, 5)
    // is local (-10, 0, 5). The 90 degree yaw turns forward from +z to +x.
    engine::Node* placed = engine::Instantiate(*wolf, holder, {0, 0, 5}, engine::QuatFromEuler({0, 90, 0}));
    EXPECT_EQ(placed->Parent(), holder);
    EXPECT_NEAR(placed->Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(placed->Position().z, 5.0f, 1e-5f);
    EXPECT_NEAR(placed->Forward().x, 1.0f, 1e-5f);
    // Without a pose the copy keeps the template's local position, here the origin, and so lands
    // on the holder.
    engine::Node* local = engine::Instantiate(*wolf, holder);
    EXPECT_NEAR(local->Position().x, 10.0f, 1e-5f);
}

// The template's own root is left out: its two children become scene roots, yet paths still start
// one level above them. That is how Menu can reach its sibling through "Environment/Chunks". The
// health reference is a bare node path, and the type of the field selects the component on that
// node.
TEST_F(TemplateTest, ASceneLayoutBuildsItsChildrenAsSceneRoots) {
    assets.AddText("scene/main", R"({
        "type": "Template",
        "children": [
            {"name": "Environment", "children": [{"name": "Chunks"}]},
            {"name": "Menu", "components": [{"type": "Follower", "target": "Environment/Chunks", "health": "Menu/Wolf/Food"}],
             "children": [{"base": "creatures/wolf", "name": "Wolf"}]}
        ]
    })");
    // The text was added after SetUp had resolved the others, so it needs a pass of its own.
    ASSERT_TRUE(assets.Resolve()) << Errors();
    auto roots = assets.Find<engine::Template>("scene/main")->InstantiateRoots(scene);
    ASSERT_EQ(roots.size(), 2u);
    // Exactly two roots in the scene means that no extra node was left behind for the template
    // itself.
    EXPECT_EQ(scene.Roots().size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "Environment");
    EXPECT_EQ(roots[0]->Parent(), nullptr);
    auto* f = roots[1]->GetComponent<Follower>();
    EXPECT_EQ(f->target.Get(), roots[0]->Find("Chunks"));
    EXPECT_EQ(f->health.Get(), roots[1]->Find("Wolf/Food")->GetComponent<Health>());
    EXPECT_EQ(roots[1]->Find("Wolf/Food")->GetComponent<Health>()->maxAtCreate, 20);
}

namespace {
// Holds a plain asset pointer, which the content fills in by asset id.
struct Rider : engine::Component {
    Creature* mount = nullptr;
    void Fields(engine::FieldVisitor& v) { v.Field("mount", mount); }
};
}  // namespace

// Two registries alive at once (a tool's own content beside the game's): a
// template's asset ids name assets of the registry it loaded from, not of
// whichever registry is current.
TEST(TemplateRegistry, AssetIdsNameAssetsOfTheTemplatesOwnRegistry) {
    RegisterTypes();
    engine::ComponentRegistry::Register<Rider>("Rider");
    engine::Assets current("unused");
    current.AddText("creatures/fox", R"({"type": "Creature", "Speed": 1})");
    ASSERT_TRUE(current.Resolve());
    engine::Assets* previous = engine::Assets::Current();
    // From here the current registry is the wrong one on purpose. Both hold "creatures/fox", so a
    // lookup through the current registry would succeed and return the other object.
    engine::Assets::SetCurrent(&current);
    engine::Assets own("unused");
    own.AddText("creatures/fox", R"({"type": "Creature", "Speed": 2})");
    own.AddText("templates/rider", R"({"type": "Template", "components": [{"type": "Rider", "mount": "creatures/fox"}]})");
    // The result is kept rather than asserted, because a failed ASSERT returns at once and would
    // leave the static pointer aimed at a local registry that is about to be destroyed. The checks
    // start once the previous registry is back.
    const bool resolved = own.Resolve();
    engine::Scene scene;
    engine::Node* rider = resolved ? own.Find<engine::Template>("templates/rider")->Instantiate(scene) : nullptr;
    engine::Assets::SetCurrent(previous);
    ASSERT_TRUE(resolved) << testing_support::ErrorsOf(own);
    ASSERT_NE(rider, nullptr);
    // Compares addresses, since an asset with the same id exists in both registries.
    EXPECT_EQ(rider->GetComponent<Rider>()->mount, own.Find<Creature>("creatures/fox"));
}
