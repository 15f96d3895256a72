#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/creatures/DemolishComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/TreeOrder.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

// Notes the order its node goes in.
struct GoneProbe : engine::Component {
    static inline std::vector<std::string> gone;
    void OnDestroy() override { gone.push_back(GetNode()->Name()); }
};

struct Marked : engine::Component {};

// A scene of some depth whose creation order differs from its walk order:
// nodes are made under parents chosen out of order, some inserted ahead of
// older siblings by reparenting.
class TreeOrderTest : public ::testing::Test {
protected:
    testing_support::HeadlessApp host;
    engine::Scene& scene = host.Scene();
    std::vector<engine::Node*> all;

    void Build() {
        scene.BeginBuild();
        for (int i = 0; i < 40; ++i) {
            // Parents picked by a fixed scramble; every fifth node a root.
            engine::Node* parent = (i % 5 == 0 || all.empty()) ? nullptr : all[size_t(i * 7 % all.size())];
            engine::Node* n = scene.CreateNode(std::to_string(i), parent);
            n->AddComponent<Marked>();
            all.push_back(n);
        }
        scene.EndBuild();
    }
};

TEST_F(TreeOrderTest, GivesTheOrderOfAWholeSceneSearch) {
    Build();
    const std::vector<Marked*> found = scene.FindAll<Marked>();
    ASSERT_EQ(found.size(), all.size());
    // Subsets of several sizes, handed over in creation order and reversed.
    TreeOrder order;
    for (size_t step : {1u, 2u, 3u, 7u, 13u}) {
        for (bool reversed : {false, true}) {
            std::vector<engine::Node*> picked, expected;
            for (size_t i = 0; i < all.size(); i += step) picked.push_back(all[i]);
            for (Marked* m : found)
                if (std::find(picked.begin(), picked.end(), m->GetNode()) != picked.end())
                    expected.push_back(m->GetNode());
            if (reversed) std::reverse(picked.begin(), picked.end());
            order.Sort(scene, picked);
            EXPECT_EQ(picked, expected) << "every " << step << "th node" << (reversed ? ", reversed" : "");
        }
    }
}

TEST_F(TreeOrderTest, FollowsAMoveToAnotherParent) {
    Build();
    // The last root's subtree moves under the first root, ahead of nothing
    // it had before: it must now come inside the first root's subtree.
    engine::Node* first = scene.Roots().front();
    engine::Node* last = scene.Roots().back();
    last->SetParent(first);
    std::vector<engine::Node*> expected;
    for (Marked* m : scene.FindAll<Marked>()) expected.push_back(m->GetNode());
    std::vector<engine::Node*> picked(all.rbegin(), all.rend());
    TreeOrder().Sort(scene, picked);
    EXPECT_EQ(picked, expected);
}

// The player's sweep: which demolishers go and in which order.
class CleanupSweep : public ::testing::Test {
protected:
    testing_support::HeadlessApp host;
    engine::Scene& scene = host.Scene();
    engine::Node* player = nullptr;

    CleanupSweep() {
        GoneProbe::gone.clear();
        scene.BeginBuild();
        player = scene.CreateNode("player");
        player->AddComponent<PlayerComponent>();
        player->AddComponent<DemolishComponent>();
        scene.EndBuild();
    }
    engine::Node* Demolisher(const std::string& name, glm::vec3 at, engine::Node* parent = nullptr) {
        scene.BeginBuild();
        engine::Node* n = scene.CreateNode(name, parent);
        n->SetPosition(at);
        n->AddComponent<DemolishComponent>();
        n->AddComponent<GoneProbe>();
        scene.EndBuild();
        return n;
    }
};

TEST_F(CleanupSweep, RemovesFarDemolishersInSceneOrderEveryCooldown) {
    engine::Node* herd = scene.CreateNode("herd");
    // Made in an order unlike the scene's walk: "c" joins the herd after
    // "root" was made, and "root" moves to the end of the roots.
    Demolisher("near", glm::vec3(10, 0, 0));
    Demolisher("b", glm::vec3(0, 0, 80), herd);
    Demolisher("a", glm::vec3(100, 0, 0), herd);
    engine::Node* root = Demolisher("root", glm::vec3(-70, 0, 0));
    Demolisher("edge", glm::vec3(0, 0, 64));  // at the distance exactly: stays
    engine::Node* hidden = Demolisher("hidden", glm::vec3(200, 0, 0));
    hidden->SetActive(false);                 // not a live demolisher
    engine::Node* c = Demolisher("c", glm::vec3(0, 90, 0));
    c->SetParent(herd);
    root->SetParent(nullptr);

    std::vector<std::string> expected;
    for (DemolishComponent* d : scene.FindAll<DemolishComponent>())
        if (glm::distance(d->GetNode()->Position(), player->Position()) > 64.0f) expected.push_back(d->GetNode()->Name());
    ASSERT_EQ(expected.size(), 4u);

    host.Step();
    EXPECT_EQ(GoneProbe::gone, expected);

    // The next sweep waits for the cooldown: one far away now stays until then.
    GoneProbe::gone.clear();
    Demolisher("late", glm::vec3(0, 0, -90));
    host.Step();
    EXPECT_TRUE(GoneProbe::gone.empty());
    auto* sweeper = player->GetComponent<PlayerComponent>();
    sweeper->nextCleanup = 0.0;
    host.Step();
    EXPECT_EQ(GoneProbe::gone, (std::vector<std::string>{"late"}));
    EXPECT_FALSE(player->IsDestroying());
}

}  // namespace
