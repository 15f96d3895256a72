/*
 * Checks which mark a creature gets above its head: edible, not yet, danger, hire or none. The
 * fixture builds a small scene by hand, injects the systems and initialises them, then lets a few
 * frames run. Tests change stages, levels, diets, positions or the setting on creatures made by
 * Near, then have the markers placed afresh and read the result back through MarkShownFor and
 * ShownCount. Preferences, screen size and the injection list are shared outside the fixture, so a
 * test must not rely on values an earlier one left there.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/creatures/CreatureFixture.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/data/MarkerSetting.h"
#include "game/framework/GameData.h"
#include "game/framework/InjectionsInstaller.h"
#include "game/framework/PlayerData.h"
#include "game/framework/UIManager.h"
#include "game/interactions/HiringSystem.h"
#include "game/overlays/EdibilityMarkersSystem.h"
#include "game/overlays/HealthbarsScreenUI.h"
#include "game/overlays/MarkerSprites.h"
#include "support/AllocationCounter.h"

using namespace Ostrel;
using creature_test::Creature;

namespace {

// "name3": appended, as the compiler warns wrongly about `"name" + text` here.
std::string Numbered(const char* name, int n) {
    std::string out(name);
    out += std::to_string(n);
    return out;
}

// The player (stage 1, level 5) and the creatures around it (stage 1, level
// 0: the player's prey unless a test changes them), each with a level (the
// markers follow level components) and the "Experience" tag; the overlay screen,
// open, with its markers container; the markers system over a run record
// naming the player; a main camera looking down at the origin from behind.
class Markers : public creature_test::CreatureTest {
protected:
    engine::MemoryPrefStore store;
    // This initialiser runs before the constructor's body, so it catches the store that was
    // current before the test's own one is put in.
    engine::PrefStore* oldStore = engine::PrefStore::Current();
    PlayerData player;
    std::shared_ptr<GameData> game = std::make_shared<GameData>();
    HealthbarsScreenUI* screen = nullptr;
    EdibilityMarkersSystem* markers = nullptr;
    HiringSystem* hiring = nullptr;
    Creature me;

    static constexpr int kPlayerLevel = 5;

    Markers() {
        SetState(EGamestate::Loading);  // creatures get no random points
        engine::PrefStore::SetCurrent(&store);
        // Portrait and narrow: the tests that compare screen positions or put a creature off the
        // side depend on this shape.
        engine::Screen::SetSize(1080, 1920);
        me = Make("player", 1, 1, true);
        scene.BeginBuild();
        me.root->AddComponent<PlayerComponent>();
        engine::Node* ui = scene.CreateNode("UI");
        ui->AddComponent<engine::Canvas>();
        ui->AddComponent<UIManager>();
        engine::Node* screenNode = scene.CreateNode("HealthBarsScreen", ui);
        engine::Node* root = scene.CreateNode("Root", screenNode);
        screen = screenNode->AddComponent<HealthbarsScreenUI>();
        screen->type = EGamestate::HealthBars;
        engine::Node* container = scene.CreateNode("Markers", root);
        container->AddComponent<engine::UiRect>()->Stretch();
        screen->markersTransform = container;
        hiring = scene.CreateNode("HiringSystem")->AddComponent<HiringSystem>();
        markers = scene.CreateNode("EdibilityMarkersSystem")->AddComponent<EdibilityMarkersSystem>();
        // The cap the crowd tests count against: six creatures must share four markers, while four
        // can all be marked at once.
        markers->maxMarkers = 4;
        engine::Node* cameraNode = scene.CreateNode("Main Camera");
        cameraNode->SetLocalPosition({0.0f, 20.0f, -20.0f});
        cameraNode->LookAt(glm::vec3(0.0f));
        cameraNode->AddComponent<engine::Camera>();
        scene.EndBuild();
        game->PlayerTransform = me.root;
        Bootstrap::itemsToInject.push_back(game);
        // Both systems get their dependencies before OnInit runs, and hiring is initialised before
        // the markers, whose marks depend on whether the team has room.
        InjectionsInstaller::Inject({hiring, markers}, {&player, game.get()});
        hiring->OnInit();
        markers->OnInit();
        host.Step(3);  // start steps, and the levels' evolution set-up
        // Written only after the steps above, since the levels are set up during them.
        LevelOf(me)->level = kPlayerLevel;
    }
    ~Markers() override {
        // The list lives on after the fixture and holds a shared pointer, so without this the next
        // test would find this game record in it too.
        std::erase(Bootstrap::itemsToInject, game);
        engine::PrefStore::SetCurrent(oldStore);
    }

    // Makes a creature at the player's own stage and runs two frames, so that its components have
    // started before a test changes or marks it. The default place is three units beside the
    // origin, where the camera looks.
    Creature Near(const std::string& name, glm::vec3 at = {3, 0, 0}) {
        Creature c = Make(name, 1, 1, true);
        c.root->SetLocalPosition(at);
        host.Step(2);
        return c;
    }
    static LevelComponent* LevelOf(const Creature& c) { return c.root->GetComponent<LevelComponent>(); }
    // Places the markers anew before reading, so a change made just before the call counts without
    // a frame being stepped.
    EdibilityMark Shown(const Creature& c) {
        markers->PlaceMarkers();
        return markers->MarkShownFor(c.brain);
    }
};

// The other creature's stage, and its level against the player's (the
// player is at stage 1), and which side eats the other's tag.
struct MarkCase {
    const char* name;
    // With the player at level 5, a difference of -1 makes the other creature level 4, and 3 makes
    // it level 8.
    int stage, level;        // the other creature's stage; its level less the player's
    bool playerEatsIt, itEatsPlayer;  // diets: whose food tags hold the other's tag
    EdibilityMark mark;
};

TEST_F(Markers, EachCaseShowsWhatTheDietRuleSays) {
    // Being eaten takes both a fitting diet and the strength to do it, and danger wins when both
    // sides could eat. At level 4 against 5 a creature hungry for the player is still only NotYet
    // if the player cannot eat it. At level 5 against 5 it is Danger, even from a lower stage.
    // With equal stage and level and both diets fitting, Danger hides Edible; take away the
    // creature's diet and Edible remains.
    const MarkCase cases[] = {
        {"smaller, eaten by the player", 0, -1, true, true, EdibilityMark::Edible},
        {"smaller but not on the player's diet", 0, -1, false, true, EdibilityMark::NotYet},
        {"smaller yet of the player's level: the level decides", 0, 0, false, true, EdibilityMark::Danger},
        {"bigger and hungry for the player", 2, 1, true, true, EdibilityMark::Danger},
        {"bigger but eats plants only", 2, 1, true, false, EdibilityMark::NotYet},
        {"same stage, lower level", 1, -1, true, true, EdibilityMark::Edible},
        {"same stage, higher level", 1, 3, true, true, EdibilityMark::Danger},
        {"same stage and level: each can eat the other, the danger shows", 1, 0, true, true, EdibilityMark::Danger},
        {"same stage and level, only the player's diet", 1, 0, true, false, EdibilityMark::Edible},
        {"neither diet", 1, 0, false, false, EdibilityMark::NotYet},
    };
    int n = 0;
    for (const MarkCase& c : cases) {
        Creature other = Near(Numbered("other", n++));
        // The stage is held by both the brain and the food part, so the tests change the two
        // together.
        other.brain->stage = other.foodPart->stage = c.stage;
        LevelOf(other)->level = kPlayerLevel + c.level;
        // Creatures carry the "Experience" tag, so "Plant" stands for a diet that matches neither
        // side.
        me.brain->FoodTags = {c.playerEatsIt ? "Experience" : "Plant"};
        other.brain->FoodTags = {c.itEatsPlayer ? "Experience" : "Plant"};
        EXPECT_EQ(Shown(other), c.mark) << c.name;
        // Ten creatures left active on the same spot would compete for four markers, and a later
        // case could fail for want of one.
        other.root->SetActive(false);  // one at a time
    }
}

TEST_F(Markers, AGrowingCreatureTurnsFromPreyIntoDangerOnTheNextFrame) {
    Creature other = Near("rival");
    other.brain->stage = other.foodPart->stage = 0;
    EXPECT_EQ(Shown(other), EdibilityMark::Edible);
    // Only the stage changes here. The rival is still level 0 against the player's 5, so a higher
    // stage is enough for danger by itself.
    other.brain->stage = other.foodPart->stage = 2;
    EXPECT_EQ(Shown(other), EdibilityMark::Danger);
    other.brain->stage = other.foodPart->stage = 0;
    // Now the player changes instead: both are at stage 0, and level 2 against 0 makes the rival
    // the stronger one.
    me.brain->stage = me.foodPart->stage = 0;
    LevelOf(me)->level = 0;
    LevelOf(other)->level = 2;
    EXPECT_EQ(Shown(other), EdibilityMark::Danger) << "the player shrank below it";
}

TEST_F(Markers, ACreatureOfThePlayersDietJoinsWhileAPlaceIsFreeAndIdlesUnmarkedOnceTheTeamIsFull) {
    Creature other = Near("cousin");
    scene.BeginBuild();
    other.root->AddComponent<UnitComponent>();
    scene.EndBuild();
    host.Step(2);  // the unit idles: the player's diet
    other.brain->Setup();  // links the unit added after the brain started
    // The next checks are about an idle creature, so the test stops here if its brain is still
    // running.
    ASSERT_FALSE(other.brain->Enabled());
    hiring->maxTeamCount = 3;
    EXPECT_EQ(Shown(other), EdibilityMark::Hire);
    // With no place in the team the mark goes altogether. It does not fall back to the prey mark
    // that level 0 against 5 would otherwise earn.
    hiring->maxTeamCount = 0;
    EXPECT_EQ(Shown(other), EdibilityMark::None);
    EXPECT_EQ(markers->ShownCount(), 0u);
}

TEST_F(Markers, FarOrOffScreenCreaturesHaveNoneAndMarkersNeverOutnumberTheirSet) {
    // The three creatures fail for one reason each. The first is 41 units away, just past the
    // radius. The second is about 35 away, within reach, but lies on the camera's line of sight
    // extended backwards, where a projection that ignored depth could still land on the screen.
    // The third is 25 away, to the side of the narrow view.
    markers->radius = 40.0f;
    Creature far = Near("far", {0, 0, 41});          // on screen, out of reach
    Creature behind = Near("behind", {0, 25, -25});  // within reach, behind the camera
    Creature side = Near("beside", {-25, 0, 0});     // within reach, off the screen's side
    EXPECT_EQ(Shown(far), EdibilityMark::None);
    EXPECT_EQ(Shown(behind), EdibilityMark::None);
    EXPECT_EQ(Shown(side), EdibilityMark::None);
    EXPECT_EQ(markers->ShownCount(), 0u);

    std::vector<Creature> crowd;
    // Six creatures stand in a row from x = -3 to x = 2, all in view, so only the cap can limit
    // the markers.
    for (int k = 0; k < 6; ++k) crowd.push_back(Near(Numbered("c", k), {float(k) - 3.0f, 0, 2}));
    markers->PlaceMarkers();
    EXPECT_EQ(markers->ShownCount(), 4u);
    EXPECT_EQ(markers->MarkerCount(), 4u);
    crowd[0].root->SetActive(false);  // its level leaves: no marker for a creature gone
    EXPECT_EQ(Shown(crowd[0]), EdibilityMark::None);
}

// Creatures leave and come back in any order (eaten, respawned): the others
// keep their marks, and one back is marked again, once.
TEST_F(Markers, CreaturesLeavingAndComingBackInAnyOrderKeepEveryOtherMarked) {
    std::vector<Creature> crowd;
    for (int k = 0; k < 4; ++k) crowd.push_back(Near(Numbered("c", k), {float(k) * 2.0f - 3.0f, 0, 2}));
    // Checks the marks one by one and then the total. The total catches what the single checks
    // miss, such as a marker left behind by a creature that has gone or a second one on a creature
    // that came back.
    auto expectMarked = [&](std::vector<bool> marked) {
        markers->PlaceMarkers();
        size_t count = 0;
        for (size_t k = 0; k < crowd.size(); ++k) {
            SCOPED_TRACE(k);
            // Indexing a vector of bool gives a proxy object, so the cast turns it into a plain
            // bool for the comparison.
            EXPECT_EQ(markers->MarkShownFor(crowd[k].brain) != EdibilityMark::None, bool(marked[k]));
            count += marked[k];
        }
        EXPECT_EQ(markers->ShownCount(), count);
    };
    expectMarked({true, true, true, true});
    // Creature 1 goes before creature 0, so removal does not follow the order they were made in.
    crowd[1].root->SetActive(false);
    crowd[0].root->SetActive(false);
    expectMarked({false, false, true, true});
    crowd[1].root->SetActive(true);
    host.Step(2);
    expectMarked({false, true, true, true});
    // One leaves and another returns before the next placement, so the number marked stays at
    // three while the set of creatures changes.
    crowd[3].root->SetActive(false);
    crowd[0].root->SetActive(true);
    host.Step(2);
    expectMarked({true, true, true, false});
}

TEST_F(Markers, AMarkerStandsOverItsCreatureWithItsMarksShapeAndColour) {
    Creature prey = Near("prey", {2, 0, 1});
    prey.brain->stage = prey.foodPart->stage = 0;
    markers->PlaceMarkers();
    // The expected place is worked out here from the camera: the level component's position
    // projected to the screen, plus the system's offset in screen units.
    glm::vec2 over = glm::vec2(engine::Camera::Main()->WorldToScreenPoint(LevelOf(prey)->GetPosition()));
    glm::vec2 at = markers->MarkerPositionOf(prey.brain);
    EXPECT_NEAR(at.x, over.x + markers->screenOffset.x, 0.5f);
    EXPECT_NEAR(at.y, over.y + markers->screenOffset.y, 0.5f);
    const engine::Node* container = screen->GetMarkersTransform();
    // Counted because the checks in the loop would pass unnoticed if no marker were visible at
    // all.
    int visible = 0;
    for (const engine::Node* node : container->Children()) {
        const auto* image = node->GetComponent<engine::Image>();
        if (image->Color().w <= 0.0f) continue;  // an unused marker is clear
        ++visible;
        EXPECT_EQ(image->GetSprite(), MarkerSprite(EdibilityMark::Edible));
        EXPECT_EQ(image->Color(), markers->edibleColor);
        EXPECT_NEAR(node->GetComponent<engine::UiRect>()->Position().x, at.x, 0.5f);
    }
    EXPECT_EQ(visible, 1);
}

TEST(MarkerShapes, EveryMarkHasAShapeOfItsOwn) {
    const EdibilityMark marks[] = {EdibilityMark::Edible, EdibilityMark::NotYet, EdibilityMark::Danger,
                                   EdibilityMark::Hire};
    EXPECT_EQ(MarkerSprite(EdibilityMark::None), nullptr);
    // Compared by their covered pixels: four different silhouettes.
    std::vector<std::vector<bool>> covers;
    for (EdibilityMark m : marks) {
        const engine::SpritePtr& s = MarkerSprite(m);
        ASSERT_NE(s, nullptr);
        std::vector<bool> cover;
        // Starts at byte 3 and goes on by 4, so it reads the alpha of each RGBA pixel. Above 128
        // counts as covered. Colour is left out on purpose, so marks that differ only in tint
        // would fail.
        for (size_t p = 3; p < s->pixels.size(); p += 4) cover.push_back(s->pixels[p] > 128);
        for (const auto& other : covers) EXPECT_NE(cover, other);
        covers.push_back(cover);
    }
}

TEST_F(Markers, TheSettingDecidesAndAutoShowsThemOnlyUntilAFirstStageIsDone) {
    Creature other = Near("other");
    struct Case {
        MarkerMode mode;
        int stagesDone;
        bool shown;
    };
    // Only Auto looks at the finished stages: 0 shows the markers and 1 hides them. On still shows
    // them after 4 stages, and Off hides them even at 0.
    const Case cases[] = {{MarkerMode::Auto, 0, true}, {MarkerMode::Auto, 1, false}, {MarkerMode::On, 4, true},
                          {MarkerMode::Off, 0, false}};
    for (const Case& c : cases) {
        player.LevelsTotal = c.stagesDone;
        // Raised on the event directly, with nothing stored, so the running system has to follow
        // the change without a new OnInit.
        MarkerSetting::OnChanged.Raise(c.mode);
        EXPECT_EQ(Shown(other) != EdibilityMark::None, c.shown) << MarkerSetting::Word(c.mode) << c.stagesDone;
    }
    // A new scene reads the stored mode.
    MarkerSetting::Save(store, MarkerMode::Off);
    player.LevelsTotal = 0;
    markers->OnInit();
    EXPECT_EQ(Shown(other), EdibilityMark::None);
}

TEST_F(Markers, SteadyFramesAllocateNothing) {
    std::vector<Creature> crowd;
    for (int k = 0; k < 4; ++k) crowd.push_back(Near(Numbered("c", k), {float(k) * 2.0f - 3.0f, 0, 2}));
    // One placement before counting starts, so that memory set aside on first use is not charged
    // to the steady frames.
    markers->PlaceMarkers();
    long before = AllocationCount();
    // The stage cycles through 0, 1 and 2, below, at and above the player's, while another
    // creature moves from x = 0 to 49 and jumps back. No test macro runs inside the loop, so its
    // own allocations cannot upset the count.
    for (int frame = 0; frame < 100; ++frame) {
        // Marks change and creatures move and come and go from view.
        crowd[0].brain->stage = crowd[0].foodPart->stage = frame % 3;
        crowd[1].root->SetLocalPosition({float(frame % 50), 0, 2});
        markers->PlaceMarkers();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
