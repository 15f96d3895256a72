// The contact broad phase against a plain all-pairs walk: every overlapping
// pair with a trigger and a moved volume among them whose layers meet, each
// once, whatever the
// volumes' sizes, places and layers (cell borders, negative coordinates,
// volumes wider than the grid takes, broken bounds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/VolumeGrid.h"

using namespace engine;

namespace {

using PairSet = std::set<std::pair<uint32_t, uint32_t>>;

bool Overlap(const ShapeBounds& a, const ShapeBounds& b) {
    for (int i = 0; i < 3; ++i)
        if (a.lo[i] > b.hi[i] || b.lo[i] > a.hi[i]) return false;
    return true;
}

PairSet AllPairs(const std::vector<GridVolume>& v) {
    PairSet out;
    for (uint32_t i = 0; i < v.size(); ++i)
        for (uint32_t j = i + 1; j < v.size(); ++j)
            if ((v[i].trigger || v[j].trigger) && (v[i].moved || v[j].moved) && (v[i].meets & v[j].layerBit) && (v[j].meets & v[i].layerBit) &&
                Overlap(v[i].bounds, v[j].bounds))
                out.insert({i, j});
    return out;
}

PairSet GridPairs(VolumeGrid& grid, const std::vector<GridVolume>& v, size_t* reported = nullptr) {
    std::vector<VolumePair> found;
    grid.FindPairs(v, found);
    PairSet out;
    for (const VolumePair& p : found) {
        EXPECT_LT(p.a, p.b);
        out.insert({p.a, p.b});
    }
    if (reported) *reported = found.size();
    return out;
}

GridVolume Cube(glm::vec3 center, float half, bool trigger) {
    return {.bounds = {center - glm::vec3(half), center + glm::vec3(half)}, .trigger = trigger};
}

}  // namespace

TEST(VolumeGrid, FindsWhatTheAllPairsWalkFinds) {
    struct Case {
        const char* what;
        float spread, minHalf, maxHalf, cell;
    };
    const Case cases[] = {
        {"a dense crowd of small volumes", 20.0f, 0.1f, 0.8f, 8.0f},
        {"sight-sized volumes among small ones", 60.0f, 0.2f, 9.0f, 8.0f},
        {"volumes much larger than a cell", 30.0f, 5.0f, 40.0f, 2.0f},
        {"sizes exactly on cell borders", 16.0f, 4.0f, 4.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> place(-c.spread, c.spread), size(c.minHalf, c.maxHalf);
        std::vector<GridVolume> v;
        for (int i = 0; i < 600; ++i) {
            glm::vec3 at(place(rng), place(rng) * 0.1f, place(rng));
            if (c.minHalf == c.maxHalf) at = glm::round(at / c.cell) * c.cell;  // bounds on cell borders
            v.push_back(Cube(at, size(rng), i % 3 != 0));
        }
        VolumeGrid grid(c.cell);
        size_t reported = 0;
        PairSet expected = AllPairs(v);
        EXPECT_EQ(GridPairs(grid, v, &reported), expected);
        EXPECT_FALSE(expected.empty());
        EXPECT_LE(reported, expected.size() + expected.size() / 20) << "pairs reported from more than one cell";
    }
}

TEST(VolumeGrid, PairsOfSolidsAreLeftOutAndBrokenBoundsStillMeetEverything) {
    std::vector<GridVolume> v = {
        Cube({0, 0, 0}, 1.0f, false),
        Cube({0.5f, 0, 0}, 1.0f, false),  // two solids: no pair
        Cube({1.0f, 0, 0}, 1.0f, true),
        Cube({1e12f, 0, 0}, 1e12f, true),  // beyond any cell index
        {.bounds = {glm::vec3(-std::numeric_limits<float>::infinity()),
                    glm::vec3(std::numeric_limits<float>::infinity())},
         .trigger = true},
        Cube({-1e12f, 0, 0}, 1.0f, false),
    };
    VolumeGrid grid;
    PairSet expected = AllPairs(v);
    EXPECT_EQ(GridPairs(grid, v), expected);
    EXPECT_FALSE(expected.count({0, 1}));
    EXPECT_TRUE(expected.count({3, 4}));  // two wide volumes meet once
}

TEST(VolumeGrid, OnlyLayersThatMeetArePaired) {
    // Four layers: 0 meets 1, 1 meets 0 and itself, 2 meets nothing, 3 meets 0
    // while 0 does not meet 3 (a one-sided wish pairs nothing).
    const uint32_t meets[] = {0b0010, 0b0011, 0, 0b0001};
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-10.0f, 10.0f), size(0.3f, 4.0f);
    std::vector<GridVolume> v;
    for (int i = 0; i < 400; ++i) {
        GridVolume g = Cube({place(rng), 0, place(rng)}, size(rng), i % 2 == 0);
        g.layerBit = 1u << (i % 4);
        g.meets = meets[i % 4];
        v.push_back(g);
    }
    v.push_back({.bounds = {glm::vec3(-1e30f), glm::vec3(1e30f)}, .layerBit = 1, .meets = 0b0010, .trigger = true});
    VolumeGrid grid(2.0f);
    PairSet expected = AllPairs(v);
    EXPECT_EQ(GridPairs(grid, v), expected);
    for (auto [a, b] : expected) {
        EXPECT_NE(a % 4, 2u);
        EXPECT_NE(b % 4, 2u);
        EXPECT_FALSE(a % 4 == 3 || b % 4 == 3) << a << " " << b;
    }
}

TEST(VolumeGrid, ReusedAcrossStepsAsVolumesComeAndGo) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-15.0f, 15.0f), size(0.2f, 3.0f);
    std::vector<GridVolume> v;
    VolumeGrid grid(4.0f);
    for (int step = 0; step < 30; ++step) {
        if (step % 2 == 0)
            for (int k = 0; k < 40; ++k) v.push_back(Cube({place(rng), 0, place(rng)}, size(rng), k % 2 == 0));
        else
            v.resize(v.size() - 25);
        for (GridVolume& g : v) {
            glm::vec3 d(place(rng) * 0.05f, 0, place(rng) * 0.05f);
            g.bounds.lo += d;
            g.bounds.hi += d;
        }
        EXPECT_EQ(GridPairs(grid, v), AllPairs(v)) << "step " << step;
    }
}

TEST(VolumeGrid, PairsOfTwoUnmovedVolumesAreLeftToTheCaller) {
    // Solids and triggers of two layers that meet each other and themselves,
    // some moved, with a few wide ones, in cells shared by many.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> place(-12.0f, 12.0f), size(0.3f, 5.0f), chance(0.0f, 1.0f);
    for (float movedShare : {0.0f, 0.3f, 0.7f}) {
        SCOPED_TRACE(movedShare);
        std::vector<GridVolume> v;
        for (int i = 0; i < 500; ++i) {
            GridVolume g = Cube({place(rng), 0, place(rng)}, i % 50 == 0 ? 200.0f : size(rng), i % 3 != 0);
            g.layerBit = 1u << (i % 2);
            g.meets = 0b11;
            g.moved = chance(rng) < movedShare;
            v.push_back(g);
        }
        VolumeGrid grid(4.0f);
        PairSet expected = AllPairs(v);
        EXPECT_EQ(GridPairs(grid, v), expected);
        EXPECT_EQ(expected.empty(), movedShare == 0.0f);
    }
}

TEST(VolumeGrid, LargeVolumesMeetSmallAndLargeOnesOnceAcrossCellEdges) {
    // Layers as a crowd has them: wide sight (10) and small mouths (9) meet
    // food (8); wide callers (21) meet creature roots (16) and chunks (22),
    // which are large too; roots meet each other. Everything is placed on
    // or beside the cell edges, so overlaps start on both sides of them.
    struct Kind {
        uint32_t layer, meets;
        float half;
        bool trigger;
    };
    const Kind crowd[] = {
        {10, 1u << 8, 10.0f, true},                       // sight
        {8, (1u << 9) | (1u << 10), 1.0f, false},         // food
        {9, 1u << 8, 0.55f, true},                        // mouth
        {21, (1u << 16) | (1u << 22), 12.0f, true},       // caller
        {22, 1u << 21, 5.0f, false},                      // chunk
        {16, (1u << 16) | (1u << 21), 0.75f, true},       // root
    };
    struct Case {
        const char* what;
        float cell;
        int movedEvery;  // every n-th volume moved
    };
    const Case cases[] = {
        {"cells of 8, all moved", 8.0f, 1},
        {"cells of 4, some moved", 4.0f, 3},
        {"cells of 6, few moved", 6.0f, 7},
        {"cells of 12 (chunks binned), all moved", 12.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(13);
        std::uniform_int_distribution<int> edge(-6, 6);
        std::uniform_real_distribution<float> nudge(-1.5f, 1.5f);
        std::vector<GridVolume> v;
        for (int i = 0; i < 900; ++i) {
            const Kind& k = crowd[i % 6];
            // The bounds' low or high side on a cell edge, or just beside it.
            float side = (i / 6) % 2 ? k.half : -k.half;
            glm::vec3 at(edge(rng) * c.cell + side, nudge(rng), edge(rng) * c.cell - side);
            if (i % 4 == 0) at += glm::vec3(nudge(rng), 0, nudge(rng));
            GridVolume g = Cube(at, k.half, k.trigger);
            g.layerBit = 1u << k.layer;
            g.meets = k.meets;
            g.moved = i % c.movedEvery == 0;
            v.push_back(g);
        }
        VolumeGrid grid(c.cell);
        std::vector<VolumePair> found;
        grid.FindPairs(v, found);
        PairSet expected = AllPairs(v);
        PairSet got;
        std::map<std::pair<uint32_t, uint32_t>, int> times;
        for (const VolumePair& p : found) ++times[{p.a, p.b}];
        for (const auto& [pair, count] : times) got.insert(pair);
        EXPECT_EQ(got, expected);
        auto large = [&](uint32_t i) { return 2.0f * crowd[i % 6].half > c.cell; };
        int largeSmall = 0, largeLarge = 0;
        for (const auto& [pair, count] : times) {
            if (large(pair.first) != large(pair.second)) ++largeSmall;
            if (large(pair.first) && large(pair.second)) ++largeLarge;
            if (large(pair.first) || large(pair.second)) {
                EXPECT_EQ(count, 1) << pair.first << " " << pair.second;
            }
        }
        EXPECT_GT(largeSmall, 50);
        if (large(4)) {  // chunks are large too
            EXPECT_GT(largeLarge, 10);
        }
    }
}

TEST(VolumeGrid, LargeVolumesWiderThanTheTablesRowsMeetEachSmallOneOnce) {
    // Few small volumes make a small table, whose rows hold fewer cells than
    // the large triggers cover: their cells share slots, and a small volume
    // is met in each of them. Long ones lie along x and along z, the small
    // ones of two layers on and beside the cell edges, some moved.
    struct Case {
        const char* what;
        int smallCount;
        float longHalf, shortHalf;
    };
    const Case cases[] = {
        {"a handful of small volumes, long triggers", 12, 40.0f, 3.0f},
        {"a table's worth, triggers a row and a bit long", 60, 20.0f, 6.0f},
        {"more small volumes, square triggers", 200, 15.0f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float cell = 2.0f;
        std::mt19937 rng(17);
        std::uniform_int_distribution<int> edge(-12, 12);
        std::uniform_real_distribution<float> nudge(-0.6f, 0.6f), place(-20.0f, 20.0f);
        std::vector<GridVolume> v;
        for (int i = 0; i < c.smallCount; ++i) {
            glm::vec3 at(edge(rng) * cell + (i % 3 ? nudge(rng) : 0.5f), nudge(rng), edge(rng) * cell - 0.5f);
            GridVolume g = Cube(at, 0.5f + 0.4f * float(i % 2), i % 5 == 0);
            g.layerBit = i % 2 ? 0b01 : 0b10;
            g.meets = 0b100;
            g.moved = i % 3 != 0;
            v.push_back(g);
        }
        for (int i = 0; i < 12; ++i) {
            glm::vec3 half = i % 2 ? glm::vec3(c.longHalf, 1.0f, c.shortHalf) : glm::vec3(c.shortHalf, 1.0f, c.longHalf);
            glm::vec3 at(place(rng), 0, place(rng));
            GridVolume g{.bounds = {at - half, at + half}, .layerBit = 0b100, .meets = i % 3 ? 0b011u : 0b010u, .trigger = true};
            g.moved = i % 4 != 0;
            v.push_back(g);
        }
        VolumeGrid grid(cell);
        std::vector<VolumePair> found;
        grid.FindPairs(v, found);
        std::map<std::pair<uint32_t, uint32_t>, int> times;
        for (const VolumePair& p : found) ++times[{p.a, p.b}];
        PairSet got;
        for (const auto& [pair, count] : times) {
            got.insert(pair);
            EXPECT_EQ(count, 1) << pair.first << " " << pair.second;
        }
        PairSet expected = AllPairs(v);
        EXPECT_EQ(got, expected);
        EXPECT_GT(expected.size(), size_t(c.smallCount) / 4);
    }
}
