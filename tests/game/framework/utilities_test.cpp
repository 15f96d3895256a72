/*
 * Tests five independent helpers: camera scaling by screen shape, random picks from a list, a
 * store keyed by class, singletons, and the names of the state keys. The camera fixture leaves its
 * scene under construction so that a test can configure the installer, and Start then sets the
 * screen size, ends the build and steps a frame. The other tests need no fixture. Screen size and
 * singleton instances are static, so they are shared beyond a single object.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/framework/CameraInstaller.h"
#include "game/framework/CollectionExtensions.h"
#include "game/framework/EGamestate.h"
#include "game/framework/Singleton.h"
#include "game/framework/TypeRepository.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

struct Cameras : ::testing::Test {
    testing_support::HeadlessApp host;
    engine::Scene& scene = host.Scene();
    CameraInstaller* installer = nullptr;
    engine::Camera* perspective = nullptr;
    engine::Camera* ortho = nullptr;

    void SetUp() override {
        // The build stays open until Start, so fields set by a test are in place before the
        // installer runs.
        scene.BeginBuild();
        installer = scene.CreateNode("Installers")->AddComponent<CameraInstaller>();
        perspective = scene.CreateNode("Main")->AddComponent<engine::Camera>();
        perspective->fieldOfView = 60.0f;
        ortho = scene.CreateNode("Map")->AddComponent<engine::Camera>();
        ortho->orthographic = true;
        ortho->orthographicSize = 60.0f;
        // The reference shape is 9 by 16, an aspect of 0.5625.
        installer->targetResolution = {9.0f, 16.0f};
    }
    // The screen size is static and is put back for the tests that follow.
    void TearDown() override { engine::Screen::SetSize(1080, 1920); }
    void Start(int width, int height) {
        // Set before the build ends, because the installer reads the size when it starts.
        engine::Screen::SetSize(width, height);
        scene.EndBuild();
        host.Step();
    }
};

}  // namespace

TEST_F(Cameras, TallerScreenWidensTheFieldOfViewToKeepTheHorizontalView) {
    installer->scaleFOV = true;
    installer->allCameras = true;
    engine::LogCapture log;
    Start(900, 1950);  // 9 by 19.5
    // Keeping the horizontal view means tan(30°) × 0.5625 / 0.4615 = 0.7036. Twice its arctangent
    // is about 70.26 degrees, inside the tolerance around 70.3.
    EXPECT_NEAR(perspective->fieldOfView, 70.3f, 0.05f);
    EXPECT_NEAR(ortho->orthographicSize, 70.3f, 0.05f);  // the same formula on the orthographic size
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Current screen size is 900x1950. Aspect ratio is 0.461538"});
}

TEST_F(Cameras, ReferenceShapeLeavesCamerasUnchangedAndOnlyListedCamerasChange) {
    installer->scaleFOV = true;
    installer->cameras = {perspective};
    Start(1080, 1920);
    // The listed camera goes through the trigonometry even when the shapes match, hence a
    // tolerance; the unlisted one is not touched and must be exactly 60.
    EXPECT_NEAR(perspective->fieldOfView, 60.0f, 1e-4f);
    EXPECT_EQ(ortho->orthographicSize, 60.0f);
    EXPECT_EQ(installer->FovDictionary().size(), 1u);
}

TEST_F(Cameras, ClampedReferenceAspect) {
    installer->scaleFOV = true;
    installer->cameras = {perspective};
    installer->clampAspectRatio = true;
    installer->screenRatioClamp = {0.3f, 0.5f};  // 0.5625 is clamped to 0.5
    Start(1080, 1920);
    // The screen itself is still 0.5625 wide for its height, so against the clamped 0.5 it counts
    // as wider than the reference and the angle shrinks from 60 to about 54.3 degrees.
    EXPECT_NEAR(perspective->fieldOfView, CameraInstaller::ScaledValue(60.0f, 0.5f, 0.5625f), 1e-5f);
    EXPECT_LT(perspective->fieldOfView, 60.0f);
}

TEST_F(Cameras, SwitchedOffChangesNothingAndLogsNothingAtStart) {
    engine::LogCapture log;
    Start(900, 1950);
    EXPECT_EQ(perspective->fieldOfView, 60.0f);
    EXPECT_TRUE(log.Lines().empty());
    // A switched-off installer is silent at start, but a direct call says why nothing happens.
    installer->Resize();
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Resize is disabled in Installer's settings"});
}

TEST_F(Cameras, AddingACameraTwiceIsReportedAndListingItTwiceFails) {
    installer->scaleFOV = true;
    installer->cameras = {perspective};
    Start(900, 1950);
    // Opened after Start, so the line about the screen size is not in it.
    engine::LogCapture log;
    installer->AddCamera(perspective, true);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Camera was already added"});
    // The new camera is scaled within the call; no further frame is stepped before the check.
    installer->AddCamera(ortho, true);
    EXPECT_NEAR(ortho->orthographicSize, 70.3f, 0.05f);

    CameraInstaller* twice = scene.CreateNode("Twice")->AddComponent<CameraInstaller>();
    twice->scaleFOV = true;
    twice->cameras = {perspective, perspective};
    engine::LogCapture failed;
    // The installer's exception does not leave Step. The failure is caught and logged, so the test
    // has to look for it in the log.
    host.Step();
    EXPECT_EQ(failed.Count("of Ostrel::CameraInstaller on node \"Twice\" failed and was abandoned: "
                           "CameraInstaller lists camera \""),
              1);
}

TEST(GetRandom, PicksUniformlyInsideTheHalfOpenRange) {
    // A fixed seed makes the draws repeatable. In 400 uniform draws from five values, the chance
    // of missing one is negligible.
    engine::Random::Seed(3);
    std::vector<int> list{10, 11, 12, 13, 14};
    std::set<int> whole, part;
    for (int i = 0; i < 400; ++i) {
        whole.insert(CollectionExtensions::GetRandom(list));
        // The bounds are indexes, not values: 1 and 3 allow indexes 1 and 2, which hold 11 and 12.
        part.insert(CollectionExtensions::GetRandom(list, 1, 3));
    }
    EXPECT_EQ(whole, (std::set<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(part, (std::set<int>{11, 12}));  // upper bound excluded
    std::vector<int> empty;
    EXPECT_THROW(CollectionExtensions::GetRandom(empty), std::out_of_range);
}

TEST(TypeRepository, KeysByTheNamedClassNotTheRunTimeClass) {
    struct Base {
        virtual ~Base() = default;
        int v = 0;
    };
    struct Derived : Base {};
    TypeRepository<Base> repo;
    auto first = std::make_shared<Derived>();
    first->v = 1;
    // The object is a Derived but is filed under Base, the class named in the call.
    repo.TryCreateData<Base>(first);
    EXPECT_TRUE(repo.HasType<Base>());
    EXPECT_FALSE(repo.HasType<Derived>());

    auto second = std::make_shared<Base>();
    second->v = 2;
    repo.TryCreateData<Base>(second);  // already stored: kept
    EXPECT_EQ(repo.Get<Base>()->v, 1);
    // Replaces what TryCreateData would have kept, though only where an entry exists already.
    repo.OverrideData<Base>(second);
    EXPECT_EQ(repo.Get<Base>()->v, 2);
    repo.OverrideData<Derived>(first);  // nothing under Derived: nothing happens
    EXPECT_FALSE(repo.HasType<Derived>());
    // The entry is found by the named class, so a null argument is enough to remove it.
    repo.Remove<Base>(nullptr);
    EXPECT_THROW(repo.Get<Base>(), std::out_of_range);
}

namespace {
// Each class passes itself to the base template and so gets an Instance of its own.
struct Keeper : Singleton<Keeper> {};
struct Survivor : DontDestroySingleton<Survivor> {};
}  // namespace

TEST(Singletons, FirstStaysAndADontDestroyDuplicateGoes) {
    testing_support::HeadlessApp host;
    engine::Scene& scene = host.Scene();
    Keeper* first = scene.CreateNode("a")->AddComponent<Keeper>();
    scene.CreateNode("b")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), first);

    Survivor* kept = scene.CreateNode("c")->AddComponent<Survivor>();
    engine::Node* dup = scene.CreateNode("d");
    // The later component loses, and its whole node is marked for destruction at once, before a
    // frame is stepped.
    dup->AddComponent<Survivor>();
    EXPECT_EQ(Survivor::Instance(), kept);
    EXPECT_TRUE(kept->GetNode()->KeptAcrossLoads());
    EXPECT_TRUE(dup->IsDestroying());

    engine::Scene::RegisterBuilder(42, [](engine::Scene&) {});
    scene.LoadScene(42);
    // The load is carried out by the frame. Afterwards only the kept object may be used; the first
    // Keeper is gone and its Instance has been reset to null.
    host.Step();
    EXPECT_EQ(Survivor::Instance(), kept);  // survived the reload
    EXPECT_EQ(Keeper::Instance(), nullptr);  // went with the scene
}

TEST(StateKeys, LogsAndContentUseTheSameNameForEveryKeyAndAGapPrintsAsItsNumber) {
    std::set<int> values;
    for (const engine::EnumEntry& e : EnumEntries(EGamestate{})) {
        EXPECT_EQ(ToString(EGamestate(e.value)), e.name);
        EXPECT_EQ(engine::Format("{0}", EGamestate(e.value)), e.name);
        values.insert(e.value);
    }
    // Counts distinct values, so two names sharing a number would lower it. A new state key has to
    // be added to this count.
    EXPECT_EQ(values.size(), 14u);
    EXPECT_EQ(values.count(105), 0u);
    EXPECT_EQ(engine::Format("{0}", EGamestate(105)), "105");
    int menu = 0;
    ASSERT_TRUE(engine::EnumValue(EnumEntries(EGamestate{}), "Menu", menu));
    EXPECT_EQ(EGamestate(menu), EGamestate::Menu);
}
