#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/TweenData.h"

namespace engine {

class FrameLoop;

// Owns and advances every tween of the process. The process makes one after
// its App (`TweenManager tweens(app);`), which advances all tweens in
// FramePhase::Tweens by the game clock's frame delta (Time::DeltaTime, so the
// time scale applies). Tests may make one without an App and call Advance.
// The Tween factory functions create tweens on the most recently made live
// manager (Current).
//
// Storage is a pool of fixed-size chunks: slots are reused and never move, so
// advancing live tweens allocates nothing and callbacks may create or stop
// tweens at any time (new tweens first advance in the next pass).
//
// A tween stops silently, without its completion callback, when its target
// node is destroyed (or is being destroyed), when the component it is tied to
// is destroyed, or when the scene it was made in has been reloaded.
class TweenManager {
public:
    TweenManager();
    explicit TweenManager(FrameLoop& app);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager* Current() { return current; }

    // Advances every live tween by dt seconds; completion callbacks run here.
    void Advance(float dt);

    // Stops every tween whose target is the node, without completing it.
    // Tweens inside a sequence belong to the sequence and are not affected;
    // a sequence is, when it was given the node as its target.
    int Kill(const Node* node);
    // Puts back the start values of every tween on the node (latest first, so
    // the earliest start value wins), then stops them without completing.
    // A tween still in its delay has changed nothing and simply never plays.
    int Rewind(const Node* node);
    void KillAll();
    // Tweens on the node that are still going (waiting in their delay included).
    int CountOn(const Node* node) const;
    size_t ActiveCount() const;
    // Slots allocated so far (pool growth; benchmarks).
    size_t Capacity() const { return slotCount; }

    // Used by the handles and factories.
    TweenId Create(TweenKind kind);
    // The tween behind an id, or nullptr once it is finished, killed or freed.
    TweenData* Find(TweenId id);
    // Points the tween at a target node (`onNode` false: none). Every write
    // of a tween's node goes through here, so the node listed beside it holds.
    void Target(TweenData& d, Node* node, bool onNode);
    bool Append(TweenId sequence, TweenId child);
    void AppendItem(TweenId sequence, SequenceItem item);

private:
    static constexpr uint32_t kChunkShift = 9;
    static constexpr uint32_t kChunkSize = 1u << kChunkShift;

    TweenData& Slot(uint32_t index) { return chunks[index >> kChunkShift][index & (kChunkSize - 1)]; }
    const TweenData& Slot(uint32_t index) const { return chunks[index >> kChunkShift][index & (kChunkSize - 1)]; }
    TweenData* FindAny(TweenId id);
    bool Alive(const TweenData& d, int epoch) const;
    bool OnNode(const TweenData& d, const Node* node) const;
    // Whether the tween listed at `at` may be on the node (its slot must say).
    bool MayBeOn(size_t at, const Node* node) const;
    // Brings the tween to `time` seconds after its creation; true once it has completed.
    bool Step(TweenData& d, float time);
    void KeepClockSmall(TweenData& d);
    void Begin(TweenData& d);
    void Apply(TweenData& d, float fraction);
    void DriveSequence(TweenData& seq, float cursor);
    void RewindValues(TweenData& d);
    void Release(uint32_t index);
    void Free(uint32_t index);

    static inline TweenManager* current = nullptr;
    static inline uint32_t managersMade = 0;
    TweenManager* previous = nullptr;
    uint32_t generationBase = 1;
    Subscription phase;
    std::vector<std::unique_ptr<TweenData[]>> chunks;
    uint32_t slotCount = 0;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> active;       // top-level tweens in creation order
    // Beside each entry of `active`: the node its tween moves (nullptr: none).
    // Kill, Rewind and CountOn read a tween's slot only where that is the node
    // asked for, while the list holds: a target pointed elsewhere after the
    // tween was made (the last one made is put right in place) lets every
    // slot be read until the next pass lists the nodes anew.
    std::vector<const Node*> activeNodes;
    bool nodesHold = true;
    bool retargeted = false;  // Target changed a listed node during the pass under way
    size_t passListed = 0;    // entries the pass under way walks; those made in it come after
    std::vector<uint32_t> pendingFree;  // freed after the pass that stopped them
    bool advancing = false;
};

}  // namespace engine
