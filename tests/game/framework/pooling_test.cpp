/*
 * Drives the static PoolingSystem with small templates and pool descriptions held in memory, and
 * checks how objects are prefilled, handed out, returned and forgotten. The fixture registers the
 * types, resolves the texts and keeps pointers to the two templates. Tests fill pools either
 * through Install, which lets a PoolInstaller read the descriptions during a frame, or directly
 * through InitPool. Hand-outs then go by template, returns by node and counts by pool name.
 * Because the pools are static, they outlast a test body and have to be reset between tests.
 */
#include <gtest/gtest.h>


#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/framework/FrameworkTypes.h"
#include "game/framework/PoolInstaller.h"
#include "game/framework/PoolingSystem.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

struct PoolProbe : engine::Component {};

struct Pooling : ::testing::Test {
    testing_support::HeadlessApp host;
    // Bound from host, so host has to stay declared above it.
    engine::Scene& scene = host.Scene();
    engine::Assets assets{""};
    const engine::Template* bullet = nullptr;
    const engine::Template* shell = nullptr;

    // Types are registered before Resolve because the texts refer to them by name, and the
    // template pointers can be looked up only once Resolve has succeeded.
    void SetUp() override {
        RegisterFrameworkTypes();
        engine::ComponentRegistry::Register<PoolProbe>("PoolProbe");
        engine::Assets::SetCurrent(&assets);
        assets.AddText("templates/bullet", R"({"type": "Template", "components": [{"type": "PoolProbe"}]})");
        assets.AddText("templates/shell", R"({"type": "Template"})");
        assets.AddText("pools/bullet",
                       R"({"type": "Pool", "template": "templates/bullet", "cachedComponents": ["PoolProbe"]})");
        // This pool names its own capacity, so the installer's base capacity does not touch it,
        // and dontDestroy lets it outlive Clear. The bullet pool sets neither.
        assets.AddText("pools/shell", R"({"type": "Pool", "template": "templates/shell", "capacity": 2,
                                          "dontDestroy": true})");
        ASSERT_TRUE(assets.Resolve());
        bullet = assets.Find<engine::Template>("templates/bullet");
        shell = assets.Find<engine::Template>("templates/shell");
    }
    // Runs while scene and assets still exist. Clearing the current assets keeps the static
    // pointer from outliving the fixture's member.
    void TearDown() override {
        PoolingSystem::Reset();
        engine::Assets::SetCurrent(nullptr);
    }

    // The fields can be set after AddComponent because the installer does its work in the frame
    // stepped at the end.
    void Install(int baseCapacity) {
        auto* installer = scene.CreateNode("Installers")->AddComponent<PoolInstaller>();
        installer->usePooling = true;
        installer->baseCapacity = baseCapacity;
        host.Step();
    }
    // Steps frames until `done`, at most ten seconds of them; timed returns
    // run on real time, which the test's clock moves a frame step per frame.
    template <class F>
    void StepUntil(F done) {
        // The condition is tested before each step, so one that already holds costs no frame.
        // Running out of frames is not reported; callers have to check the condition again.
        for (int frame = 0; frame < 600 && !done(); ++frame) host.Step();
    }
    // True once the frame's real time has reached `due` (to the clock's slack).
    static bool Reached(double due) { return engine::Time::RealTime() + 1e-6 >= due; }
};

}  // namespace

TEST_F(Pooling, InstallerFillsEveryPoolFoundUnderThePoolingPath) {
    struct Case {
        int installerCapacity;
        size_t bullets;
    };
    for (Case c : {Case{0, 16}, Case{4, 4}}) {
        // Without this the second pass would find both names registered, and a repeated
        // registration is ignored: bullet would stay at 16 instead of 4.
        PoolingSystem::Reset();
        Install(c.installerCapacity);
        EXPECT_EQ(PoolingSystem::IdleCount("bullet"), c.bullets);  // capacity 0: the base capacity
        EXPECT_EQ(PoolingSystem::IdleCount("shell"), 2u);
        engine::Node* group = PoolingSystem::Group("bullet");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Name(), "[POOL] bullet group");
        ASSERT_EQ(size_t(group->ChildCount()), c.bullets);
        EXPECT_FALSE(group->GetChild(0)->ActiveSelf());
        EXPECT_EQ(group->GetChild(0)->Name(), "bullet");
    }
}

TEST_F(Pooling, TakingFromAnEmptyPoolMakesExactlyOneMore) {
    PoolingSystem::InitPool(*bullet, 1, false, 0.0f);
    PoolingSystem::InitPool(*bullet, 5, false, 0.0f);  // already registered: ignored
    ObjectData first = PoolingSystem::GetData(*bullet);
    // One object minus one taken. Had the ignored capacity of 5 counted, four would be left.
    EXPECT_EQ(PoolingSystem::IdleCount("bullet"), 0u);
    engine::Node* second = PoolingSystem::GetObject(*bullet);
    // The extra object goes straight out to the caller, so busy rises to 2 while idle stays 0.
    EXPECT_EQ(PoolingSystem::IdleCount("bullet"), 0u);
    EXPECT_EQ(PoolingSystem::BusyCount("bullet"), 2u);
    EXPECT_NE(second, first.sceneObject.Get());
    // Handed-out objects are scene roots, so the group they waited in has no say in whether they
    // are active.
    EXPECT_EQ(second->Parent(), nullptr);
    EXPECT_TRUE(second->ActiveInHierarchy());

    PoolingSystem::Pool(second);
    EXPECT_EQ(PoolingSystem::IdleCount("bullet"), 1u);
    EXPECT_EQ(second->Parent(), PoolingSystem::Group("bullet"));
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_THROW(PoolingSystem::Pool(second), std::out_of_range);  // not handed out any more
    EXPECT_THROW(PoolingSystem::GetObject(*shell), std::out_of_range);  // no pool
}

TEST_F(Pooling, RecordsKeepTheListedComponents) {
    // Goes through the installer because the component list stands in the pool's text; the
    // InitPool calls of the other tests pass no such list.
    Install(2);
    ObjectData record = PoolingSystem::GetData(*bullet);
    ASSERT_NE(record.Get<PoolProbe>(), nullptr);
    EXPECT_EQ(record.Get<PoolProbe>()->GetNode(), record.sceneObject.Get());
}

TEST_F(Pooling, ClearKeepsKeptPoolsWithAllTheirObjectsAndForgetsTheRest) {
    Install(3);
    engine::Node* taken = PoolingSystem::GetObject(*shell);
    PoolingSystem::GetObject(*bullet);
    // The builder adds nothing, so what is found after the load was carried over from before it.
    engine::Scene::RegisterBuilder(44, [](engine::Scene&) {});
    // Called ahead of the load: the taken shell is a scene root until then and is still read
    // afterwards, so it has to be back under its kept group first.
    PoolingSystem::Clear();
    scene.LoadScene(44);
    host.Step();

    EXPECT_EQ(PoolingSystem::IdleCount("shell"), 2u);  // the taken one is back
    EXPECT_EQ(taken->Parent(), PoolingSystem::Group("shell"));
    EXPECT_FALSE(PoolingSystem::Registered("bullet"));
    PoolingSystem::InitPool(*bullet, 2, false, 0.0f);  // the name can be pooled again
    EXPECT_EQ(PoolingSystem::IdleCount("bullet"), 2u);
}

TEST_F(Pooling, TimedReturnBringsItsOwnHandOutBackOnly) {
    // With frames of 1/60 s the first hand-out is due at 0.050 s. The second is taken one frame
    // later, at 0.017 s, and so is due at 0.067 s. Three frames reach the first time and a fourth
    // reaches the second.
    PoolingSystem::InitPool(*bullet, 1, false, 0.05f);
    const double firstDue = engine::Time::RealTime() + 0.05;
    engine::Node* node = PoolingSystem::GetObject(*bullet);
    PoolingSystem::Pool(node);  // back early, by hand
    host.Step();
    engine::Node* again = PoolingSystem::GetObject(*bullet);  // its own timer is due a frame later
    // Both timers must concern the same object, or the old one could not disturb the new hand-out.
    // A pool of one guarantees it.
    ASSERT_EQ(again, node);
    // The first timer fires before the second hand-out's: it must leave the object out.
    StepUntil([&] { return Reached(firstDue); });
    ASSERT_TRUE(Reached(firstDue));
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_EQ(PoolingSystem::BusyCount("bullet"), 1u);
    host.Step();
    EXPECT_EQ(PoolingSystem::IdleCount("bullet"), 1u);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(PoolingSystem::BusyCount("bullet"), 0u);
}

TEST_F(Pooling, ReturnAfterRealSeconds) {
    // A pool delay of 0 means no timed return: the object stays out until Pool is called.
    PoolingSystem::InitPool(*shell, 1, false, 0.0f);
    engine::Node* node = PoolingSystem::GetObject(*shell);
    engine::Time::SetTimeScale(0.0f);  // frozen game time: the wait is on the real clock
    const double due = engine::Time::RealTime() + 0.03;
    // Two frames make 0.033 s, the first moment past 0.03 s. After one frame, at 0.017 s, the
    // object must still be out.
    PoolingSystem::Pool(node, 0.03f);
    host.Step();
    EXPECT_TRUE(node->ActiveSelf());
    StepUntil([&] { return !node->ActiveSelf(); });
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_TRUE(Reached(due)) << "returned before its real wait was over";
    EXPECT_LT(engine::Time::RealTime(), due + 1.0 / 60.0) << "returned later than the first frame past its wait";
    // The time scale is static and would stay frozen for later tests. The checks above are
    // EXPECTs, so a failed one still gets here.
    engine::Time::SetTimeScale(1.0f);
}

TEST(PoolContent, BrokenDescriptionsAreRefusedAtLoadNamingTheField) {
    RegisterFrameworkTypes();
    engine::ComponentRegistry::Register<PoolProbe>("PoolProbe");
    struct Case {
        const char* text;
        const char* location;
    };
    // The location is a path into the pool's text, ending in the index of the offending element:
    // an unknown name at 0, a repeated name at 1.
    for (Case c : {Case{R"({"type": "Pool"})", "/template"},
                   Case{R"({"type": "Pool", "template": null})", "/template"},
                   Case{R"({"type": "Pool", "template": "templates/spark", "cachedComponents": ["Nope"]})",
                        "/cachedComponents/0"},
                   Case{R"({"type": "Pool", "template": "templates/spark",
                            "cachedComponents": ["PoolProbe", "PoolProbe"]})",
                        "/cachedComponents/1"}}) {
        // A new Assets per case keeps errors from adding up, so exactly one is expected each time.
        engine::Assets assets("");
        // The template is valid, which leaves the pool text as the only thing that can be refused.
        assets.AddText("templates/spark", R"({"type": "Template", "components": [{"type": "PoolProbe"}]})");
        assets.AddText("pools/spark", c.text, "pools/spark.json");
        EXPECT_FALSE(assets.Resolve()) << c.text;
        ASSERT_EQ(assets.Errors().size(), 1u) << c.text;
        EXPECT_EQ(assets.Errors()[0].file, "pools/spark.json");
        EXPECT_EQ(assets.Errors()[0].location, c.location) << assets.Errors()[0].Text();
    }
}
