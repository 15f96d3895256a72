#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <typeinfo>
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

// The getter and setter of a value tween, kept in the caller's own type: a
// wrapper that turned them into one vec4 pair would be too big for the
// function's inline buffer, so every tween would take two heap blocks.
class ValueChannel {
public:
    void Bind(std::function<float()> get, std::function<void(float)> set) {
        type = Type::Float;
        getFloat = std::move(get);
        setFloat = std::move(set);
    }
    void Bind(std::function<int()> get, std::function<void(int)> set) {
        type = Type::Int;
        getInt = std::move(get);
        setInt = std::move(set);
    }
    void Bind(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set) {
        type = Type::Vec2;
        getVec2 = std::move(get);
        setVec2 = std::move(set);
    }
    void Bind(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set) {
        type = Type::Vec4;
        getVec4 = std::move(get);
        setVec4 = std::move(set);
    }
    // The current value as a vec4 (unused components 0); false without a getter.
    bool Get(glm::vec4& out) const {
        switch (type) {
            case Type::Float:
                if (!getFloat) return false;
                out = glm::vec4(getFloat(), 0.0f, 0.0f, 0.0f);
                return true;
            case Type::Int:
                if (!getInt) return false;
                out = glm::vec4(float(getInt()), 0.0f, 0.0f, 0.0f);
                return true;
            case Type::Vec2:
                if (!getVec2) return false;
                out = glm::vec4(getVec2(), 0.0f, 0.0f);
                return true;
            case Type::Vec4:
                if (!getVec4) return false;
                out = getVec4();
                return true;
        }
        return false;
    }
    // Ints round to the nearest on the way.
    void Set(const glm::vec4& v) const {
        switch (type) {
            case Type::Float:
                if (setFloat) setFloat(v.x);
                break;
            case Type::Int:
                if (setInt) setInt(int(std::lround(v.x)));
                break;
            case Type::Vec2:
                if (setVec2) setVec2(glm::vec2(v));
                break;
            case Type::Vec4:
                if (setVec4) setVec4(v);
                break;
        }
    }
    // The setter's own type, to name it in a fault report.
    const std::type_info& SetterType() const {
        switch (type) {
            case Type::Float: return setFloat.target_type();
            case Type::Int: return setInt.target_type();
            case Type::Vec2: return setVec2.target_type();
            case Type::Vec4: return setVec4.target_type();
        }
        return typeid(void);
    }

private:
    enum class Type : uint8_t { Float, Int, Vec2, Vec4 };
    Type type = Type::Vec4;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<glm::vec2()> getVec2;
    std::function<void(glm::vec2)> setVec2;
    std::function<glm::vec4()> getVec4;
    std::function<void(glm::vec4)> setVec4;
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
    ValueChannel value;  // value kinds: the getter and setter
    std::function<void()> onComplete;
    // Sequences only.
    std::vector<SequenceItem> items;
    float sequenceLength = 0.0f;
    float sequenceCursor = -1.0f;  // sequence time last applied (-1: before the start)
    int lastPlay = 0;
};

}  // namespace engine
