// The tracker files pairs by ids that fit two to a word in a packed sort and
// keeps nothing else of them; ids too wide for that take the compared sort.
// Both must deliver the same calls in the same order, also when the first
// wide id comes in the middle of a step's overlaps.
#include "PhysicsFixture.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/physics/ContactTracker.h"

using namespace engine;

namespace {

struct IdCase {
    const char* name;
    std::array<uint64_t, 3> ids;  // of a, b, c: increasing
};

class ContactTrackerIds : public ::testing::TestWithParam<IdCase>, public PhysicsStage {};

TEST_P(ContactTrackerIds, DeliverInPairOrderWhateverTheWidthOfTheIds) {
    // Far apart: the world itself finds no pairs among them.
    std::array<Node*, 3> nodes = {Ball("a", {0, 0, 0}), Ball("b", {50, 0, 0}), Ball("c", {100, 0, 0})};
    std::array<ContactSide, 3> sides;
    for (size_t k = 0; k < nodes.size(); ++k) {
        auto* c = nodes[k]->GetComponent<SphereCollider>();
        sides[k] = {GetParam().ids[k], c, nodes[k]->ComponentHooks(), c, nodes[k]};
    }
    ContactTracker tracker;
    auto step = [&](std::vector<std::pair<int, int>> overlaps) {
        for (auto [x, y] : overlaps) tracker.AddOverlap(sides[size_t(x)], sides[size_t(y)]);
        tracker.Deliver(Node::AttachCount());
        return Take();
    };
    // Filed out of order, one twice (the first filed is kept), the narrow
    // pair before the ones naming c.
    EXPECT_EQ(step({{1, 0}, {2, 0}, {1, 2}, {0, 1}}),
              (Lines{"a enter b", "b enter a", "a enter c", "c enter a", "b enter c", "c enter b"}));
    EXPECT_EQ(tracker.PairCount(), 3u);
    EXPECT_EQ(step({{2, 1}, {0, 1}}),
              (Lines{"a stay b", "b stay a", "a exit c", "c exit a", "b stay c", "c stay b"}));
    EXPECT_EQ(step({}), (Lines{"a exit b", "b exit a", "b exit c", "c exit b"}));
    EXPECT_EQ(tracker.PairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Widths, ContactTrackerIds,
                         ::testing::Values(IdCase{"Narrow", {1, 2, 3}},
                                           IdCase{"WideFromTheFirst", {(1ull << 40) + 1, (1ull << 40) + 2, 1ull << 41}},
                                           IdCase{"WideInTheMiddle", {7, 9, 1ull << 33}},
                                           IdCase{"LargestThatPacks", {1, 0xfffffffeu, 0xffffffffu}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
