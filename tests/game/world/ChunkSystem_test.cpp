#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "WorldFixture.h"
#include "game/data/ScriptableStage.h"

using namespace world_test;

namespace {

using Cell = std::pair<int, int>;

// The grid cell of every live chunk; fails on a chunk off the 10-unit grid.
std::multiset<Cell> Cells(const std::vector<engine::Node*>& chunks) {
    std::multiset<Cell> cells;
    for (engine::Node* c : chunks) {
        glm::vec3 p = c->Position();
        int x = int(std::lround(p.x / 10.0f)), z = int(std::lround(p.z / 10.0f));
        EXPECT_NEAR(p.x, float(x) * 10.0f, 1e-3f) << c->Name();
        EXPECT_NEAR(p.z, float(z) * 10.0f, 1e-3f) << c->Name();
        cells.insert({x, z});
    }
    return cells;
}

void ExpectEachCellOnce(const std::multiset<Cell>& cells) {
    for (const Cell& c : cells) EXPECT_EQ(cells.count(c), 1u) << "two chunks on cell " << c.first << "," << c.second;
}

struct Chunks : WorldScene {
    void SetUp() override { game.ChunkList = {T("chunks/plain")}; }
};

TEST_F(Chunks, TheCallerFillsTheGridAroundEachChunkItReachesAndNeverACellTwice) {
    PlaceChunk("chunks/plain", {0, 0, 0});
    engine::Node* callers = PlaceCallers({0, 0, 0});
    host.Step(3);
    std::multiset<Cell> cells = Cells(LiveChunks());
    EXPECT_EQ(cells.size(), 9u);
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z) EXPECT_EQ(cells.count({x, z}), 1u) << x << "," << z;

    // Onto the east neighbour: its ring adds the three missing cells to the
    // east, and the column left behind falls out of the object caller.
    callers->SetPosition({10, 0, 0});
    host.Step(3);
    cells = Cells(LiveChunks());
    ExpectEachCellOnce(cells);
    for (int z = -1; z <= 1; ++z) {
        EXPECT_EQ(cells.count({2, z}), 1u);
        EXPECT_EQ(cells.count({-1, z}), 0u);
    }
    EXPECT_EQ(cells.size(), 9u);

    // Going back and forth refills what was unloaded, never a cell twice.
    for (int i = 0; i < 4; ++i) {
        callers->SetPosition({i % 2 ? 10.0f : 0.0f, 0, 0});
        host.Step(40);
        cells = Cells(LiveChunks());
        ExpectEachCellOnce(cells);
        EXPECT_EQ(cells.size(), 9u);
    }
}

// Streaming at a given frame length: a long frame runs several physics steps
// (up to the engine's cap) between two moves of the callers.
struct ChunksAtFrameLength : WorldScene, ::testing::WithParamInterface<float> {
    ChunksAtFrameLength() : WorldScene(GetParam()) {}
    void SetUp() override { game.ChunkList = {T("chunks/plain")}; }
};

// A winding walk that crosses chunk edges and corners (where the chunk caller
// touches up to four chunks in one step) and doubles back over unloaded
// ground: no cell ever holds two chunks, so no two grounds overlap.
TEST_P(ChunksAtFrameLength, AWindingWalkNeverPutsTwoChunksOnACell) {
    PlaceChunk("chunks/plain", {0, 0, 0});
    engine::Node* callers = PlaceCallers({0, 0, 0});
    host.Step(2);
    const float seconds = 40.0f;
    const int frames = int(seconds / GetParam());
    for (int frame = 1; frame <= frames; ++frame) {
        const float t = float(frame) * GetParam();
        // About 6 units a second along a loop 50 units across, drifting east.
        callers->SetPosition({25.0f * std::sin(t * 0.24f) + t, 0, 25.0f * std::cos(t * 0.17f) - 25.0f});
        host.Step();
        const std::multiset<Cell> cells = Cells(LiveChunks());
        for (const Cell& c : cells)
            ASSERT_EQ(cells.count(c), 1u) << "two chunks on cell " << c.first << "," << c.second << " after "
                                          << t << " s";
        ASSERT_LE(cells.size(), 16u);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ChunksAtFrameLength, ::testing::Values(1.0f / 60.0f, 0.1f, 0.25f, 0.5f),
                         [](const auto& info) { return std::to_string(int(info.param * 1000.0f)) + "ms"; });

TEST_F(Chunks, NeighbourSpotsFollowTheReachedChunksScaleAndTheOffsetsHeight) {
    struct Case {
        glm::vec3 scale;
        glm::vec3 offset;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 0, 0}, {10, 0, 0}},
        {{2, 1, 2}, {1, 0, 0}, {20, 0, 0}},
        {{2, 1, 3}, {-1, 0, 1}, {-20, 0, 30}},
        {{2, 5, 2}, {0, 3, 1}, {0, 3, 20}},  // y as it stands, whatever the scale
    };
    for (const Case& c : cases) {
        for (engine::Node* n : LiveChunks()) scene.DestroyImmediate(n);
        engine::Node* reached = PlaceChunk("chunks/bare", {0, 0, 0});
        reached->SetLocalScale(c.scale);
        chunkSystem->chunkPositions = {c.offset};
        chunkSystem->LoadChunks(reached, nullptr);
        std::vector<engine::Node*> live = LiveChunks();
        ASSERT_EQ(live.size(), 2u);
        glm::vec3 p = live[1]->Position();
        EXPECT_NEAR(glm::distance(p, c.expected), 0.0f, 1e-4f)
            << "scale " << c.scale.x << "," << c.scale.z << " got " << p.x << "," << p.y << "," << p.z;
        EXPECT_EQ(live[1]->Parent(), chunks);
    }
}

TEST_F(Chunks, OnlyAChunkOnTheChunkLayersBlocksItsSpot) {
    engine::Node* reached = PlaceChunk("chunks/bare", {0, 0, 0});
    chunkSystem->chunkPositions = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}};
    PlaceChunk("chunks/plain", {10, 0, 0});      // blocks
    PlaceChunk("chunks/offlayer", {-10, 0, 0});  // another layer: does not
    engine::Node* off = PlaceChunk("chunks/plain", {0, 0, 10});
    off->SetActive(false);  // unloaded: its volume is gone, the spot is free
    chunkSystem->LoadChunks(reached, nullptr);
    std::multiset<Cell> cells;
    for (engine::Node* c : LiveChunks())
        if (c->Layer() == kChunks) cells.insert({int(std::lround(c->Position().x / 10)), int(std::lround(c->Position().z / 10))});
    EXPECT_EQ(cells, (std::multiset<Cell>{{1, 0}, {-1, 0}, {0, 1}}));
    EXPECT_EQ(LiveChunks().size(), 5u);  // bare, the blocker, the off-layer one, two new
}

TEST_F(Chunks, NothingIsAddedForAnEmptyListOrAVolumeThatIsNoChunk) {
    engine::Node* start = PlaceChunk("chunks/plain", {0, 0, 0});
    engine::Node* stranger = scene.CreateNode("Rock");
    game.ChunkList.clear();
    chunkSystem->LoadChunks(start, nullptr);
    game.ChunkList = {T("chunks/plain")};
    chunkSystem->LoadChunks(stranger, nullptr);
    chunkSystem->LoadChunks(nullptr, nullptr);
    game.ChunkList = {nullptr};  // a stage entry left empty
    chunkSystem->LoadChunks(start, nullptr);
    EXPECT_EQ(LiveChunks().size(), 1u);
}

TEST_F(Chunks, StayingFillsOncePerCooldownForAllChunksWhileEnteringFillsAtOnce) {
    engine::Node* a = PlaceChunk("chunks/bare", {0, 0, 0});
    engine::Node* b = PlaceChunk("chunks/bare", {100, 0, 0});
    chunkSystem->chunkPositions = {{1, 0, 0}};
    host.Step();
    chunkSystem->LoadChunksCooldown(a, nullptr);
    EXPECT_EQ(LiveChunks().size(), 3u);
    const double next = chunkSystem->NextChunkLoad();
    EXPECT_NEAR(next, engine::Time::GameTime() + 0.5, 1e-6);
    chunkSystem->LoadChunksCooldown(b, nullptr);  // one timer for the whole system
    EXPECT_EQ(LiveChunks().size(), 3u);
    chunkSystem->LoadChunks(b, nullptr);  // entering ignores the timer
    EXPECT_EQ(LiveChunks().size(), 4u);
    EXPECT_EQ(chunkSystem->NextChunkLoad(), next);
    host.Step(31);  // past half a second
    for (engine::Node* n : LiveChunks())
        if (n != a && n != b) scene.DestroyImmediate(n);
    chunkSystem->LoadChunksCooldown(b, nullptr);
    EXPECT_EQ(LiveChunks().size(), 3u);
}

TEST_F(Chunks, TheMenuRingSkipsTheFifthOffsetAndUsesTheStagesOwnList) {
    Ostrel::ScriptableStage stage;
    stage.ChunksList = {T("chunks/offlayer")};
    engine::Node* start = PlaceChunk("chunks/plain", {0, 0, 0}, menuEnvironment);
    game.ChunkList.clear();  // not consulted
    chunkSystem->LoadMenuChunks(start, &stage);
    ASSERT_EQ(menuEnvironment->ChildCount(), 9);  // the start and eight around it
    std::multiset<Cell> cells;
    for (int i = 1; i < 9; ++i) {
        engine::Node* n = menuEnvironment->GetChild(i);
        EXPECT_EQ(n->Layer(), 5);
        cells.insert({int(std::lround(n->Position().x / 10)), int(std::lround(n->Position().z / 10))});
    }
    EXPECT_EQ(cells.count({0, 0}), 0u);
    EXPECT_EQ(cells.size(), 8u);

    // With fewer than five offsets none is skipped; a stage without chunks adds nothing.
    chunkSystem->chunkPositions = {{1, 0, 0}, {2, 0, 0}};
    chunkSystem->LoadMenuChunks(start, &stage);
    EXPECT_EQ(menuEnvironment->ChildCount(), 11);
    Ostrel::ScriptableStage empty;
    chunkSystem->LoadMenuChunks(start, &empty);
    chunkSystem->LoadMenuChunks(start, nullptr);
    chunkSystem->LoadMenuChunks(scene.CreateNode("Rock"), &stage);
    EXPECT_EQ(menuEnvironment->ChildCount(), 11);
}

TEST_F(Chunks, LayersOutsideTheMaskRangeCountForNothing) {
    chunkSystem->chunkLayer = {22, 40, -1, 3};
    EXPECT_EQ(chunkSystem->ChunkMask(), engine::LayerBit(22) | engine::LayerBit(3));
}

}  // namespace
