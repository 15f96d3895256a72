#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType : uint8_t {
    Restart,  // every play runs from the start values to the end values
    Yoyo,     // odd plays run backwards, from the end values to the start values
};

// Stable name of one tween in the pool: slot index and the slot's generation
// at creation. Once the tween is gone the generation no longer matches.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

enum class TweenKind : uint8_t {
    Position,       // world position of the node
    LocalPosition,
    LocalHeight,    // local y only
    LocalRotation,  // shortest route to the end rotation
    LocalScale,
    LookAt,         // world rotation toward a world point
    LocalJump,
    PunchScale,
    Value,          // any of float / int / vec2 / colour through getter and setter
    PunchValue,     // punch of a vec2 through getter and setter (anchored positions)
    Sequence,
};

struct SequenceItem {
    enum class Kind : uint8_t { Tween, Interval, Callback };
    Kind kind = Kind::Interval;
    float start = 0.0f;  // seconds from the start of the sequence
    float span = 0.0f;   // seconds it covers (child delay and plays included)
    TweenId child;
    std::function<void()> callback;
};

// One pooled tween. Start values are taken when the tween starts (after its
// delay), so code may set up a node right after creating a tween on it.
struct TweenData {
    uint32_t generation = 1;
    bool live = false;       // holds a tween (the slot is not free)
    bool killed = false;     // stopped; the slot is freed by the next pass of the manager
    bool started = false;    // start values taken
    bool inSequence = false; // driven by its sequence, not by the manager
    bool completed = false;  // completion reported (sequence children)
    bool verticalOnly = false;
    bool hasNode = false;
    bool hasLink = false;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // number of plays, -1 forever
    int vibrato = 10;
    int jumps = 1;
    int loadEpoch = 0;  // scene load in which the tween was made
    float duration = 0.0f;
    float delay = 0.0f;
    float time = 0.0f;  // seconds since creation, delay included
    float elasticity = 1.0f;
    float height = 0.0f;
    Ref<Node> node;
    Ref<Object> link;
    glm::vec4 from{0.0f};  // start value (a quaternion as x, y, z, w)
    glm::vec4 to{0.0f};    // end value; the punch vector of punches; look-at: the point, then the end rotation
    float arc = 0.0f;      // rotations: angle between start and end (radians), taken at the start
    float invSinArc = 0.0f;
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;
    std::function<void()> onComplete;
    // Sequences only.
    std::vector<SequenceItem> items;
    float sequenceLength = 0.0f;
    float sequenceCursor = -1.0f;  // sequence time last applied (-1: before the start)
    int lastPlay = 0;
};

}  // namespace engine
