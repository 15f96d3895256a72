// A herd of triggers and solids wandering for many steps, some resting, some
// jumping across the grid, some leaving and coming back, against a plain
// all-pairs reference: every step's enters, stays and exits, and the exits a
// leaving collider delivers at once, line for line in pair order.
#include "PhysicsFixture.h"

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

struct Herd {
    std::vector<Node*> nodes;
    std::vector<glm::vec3> at;
    std::vector<float> radius;
    std::vector<bool> trigger, in;
    std::set<std::pair<int, int>> announced;  // lower index first

    bool Meet(int i, int j) const {
        if (!in[i] || !in[j] || !(trigger[i] || trigger[j])) return false;
        glm::vec3 d = at[j] - at[i];
        float reach = radius[i] + radius[j];
        return glm::dot(d, d) < reach * reach;
    }
    static void Both(Lines& out, int i, const char* kind, int j) {
        out.push_back(std::to_string(i) + " " + kind + " " + std::to_string(j));
        out.push_back(std::to_string(j) + " " + kind + " " + std::to_string(i));
    }
    // The lines of the next step, and the pairs it leaves announced.
    Lines Step() {
        std::set<std::pair<int, int>> now;
        for (int i = 0; i < int(at.size()); ++i)
            for (int j = i + 1; j < int(at.size()); ++j)
                if (Meet(i, j)) now.insert({i, j});
        std::set<std::pair<int, int>> all = announced;
        all.insert(now.begin(), now.end());
        Lines out;
        for (auto [i, j] : all) Both(out, i, !now.count({i, j}) ? "exit" : announced.count({i, j}) ? "stay" : "enter", j);
        announced = now;
        return out;
    }
    // The exits of `k` leaving, in pair order.
    Lines Leave(int k) {
        Lines out;
        for (auto it = announced.begin(); it != announced.end();)
            if (it->first == k || it->second == k) {
                Both(out, it->first, "exit", it->second);
                it = announced.erase(it);
            } else {
                ++it;
            }
        in[k] = false;
        return out;
    }
};

}  // namespace

TEST_F(PhysicsTest, AWanderingHerdHearsWhatTheAllPairsWalkSays) {
    std::mt19937 rng(22);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f), step(-0.4f, 0.4f), chance(0.0f, 1.0f);
    Herd herd;
    for (int i = 0; i < 160; ++i) {
        herd.at.push_back({place(rng), 0.0f, place(rng)});
        herd.radius.push_back(i % 23 == 0 ? 6.0f : 0.3f + chance(rng));  // a few span many cells
        herd.trigger.push_back(chance(rng) < 0.6f);
        herd.in.push_back(true);
        herd.nodes.push_back(Ball(std::to_string(i), herd.at.back(), herd.trigger.back(), 0, herd.radius.back()));
    }
    size_t heard = 0;
    for (int s = 0; s < 150; ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        for (size_t i = 0; i < herd.at.size(); ++i) {
            float roll = chance(rng);
            if (roll < 0.03f)
                herd.at[i] = {place(rng), 0.0f, place(rng)};  // far into other cells
            else if (roll < 0.6f)
                herd.at[i] += glm::vec3(step(rng), 0.0f, step(rng));
            else
                continue;  // resting: its pairs with other resting ones are carried
            herd.nodes[i]->SetPosition(herd.at[i]);
        }
        if (s % 3 == 1) {
            int k = int(rng() % herd.at.size());
            if (herd.in[k]) {
                Lines expected = herd.Leave(k);
                herd.nodes[k]->GetComponent<SphereCollider>()->SetEnabled(false);
                EXPECT_EQ(Take(), expected);
            } else {
                herd.in[k] = true;
                herd.nodes[k]->GetComponent<SphereCollider>()->SetEnabled(true);
            }
        }
        Lines expected = herd.Step();
        heard += expected.size();
        Lines got = StepAndTake();
        ASSERT_EQ(got, expected);
        EXPECT_EQ(world.ContactCount(), herd.announced.size());
    }
    EXPECT_GT(heard, 10000u);  // the walk met many pairs in every kind
}
