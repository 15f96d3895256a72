#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/ui/NodeSet.h"

using engine::Node;
using engine::NodeSet;

namespace {

// The set never reads what its addresses point at, so made-up addresses
// serve; aligned as nodes are.
const Node* At(uintptr_t n) { return reinterpret_cast<const Node*>(0x10000 + n * 16); }

// Each step adds or removes one of a few addresses, checked against a plain
// set after every step. Few addresses in a table of fixed room give long runs
// of neighbours, where a removal that leaves a gap in a run would lose the
// entries behind it.
struct Case {
    const char* name;
    uintptr_t addresses;
    size_t reserve;
    int steps;
};

class NodeSetAgainstAPlainSet : public ::testing::TestWithParam<Case> {};

TEST_P(NodeSetAgainstAPlainSet, HoldsExactlyWhatWasAddedAndNotRemoved) {
    const Case& c = GetParam();
    NodeSet set;
    set.Reserve(c.reserve);
    std::set<const Node*> model;
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int step = 0; step < c.steps; ++step) {
        const Node* node = At(next() % c.addresses);
        if (next() % 3 == 0) {
            set.Erase(node);
            model.erase(node);
        } else {
            set.Insert(node);
            model.insert(node);
        }
        ASSERT_EQ(set.Size(), model.size()) << "step " << step;
        for (uintptr_t a = 0; a < c.addresses; ++a)
            ASSERT_EQ(set.Contains(At(a)), model.count(At(a)) == 1) << "step " << step << ", address " << a;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, NodeSetAgainstAPlainSet,
                         ::testing::Values(Case{"FullRoomLongRuns", 32, 32, 3000},
                                           Case{"GrowingFromNothing", 500, 0, 4000},
                                           Case{"SparseInLargeRoom", 40, 4096, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NodeSet, AnEmptySetAndNullHoldNothing) {
    NodeSet set;
    EXPECT_FALSE(set.Contains(At(1)));
    set.Erase(At(1));
    set.Insert(nullptr);
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_FALSE(set.Contains(nullptr));
    set.Insert(At(1));
    set.Insert(At(1));
    EXPECT_EQ(set.Size(), 1u) << "an address held once";
}

}  // namespace
