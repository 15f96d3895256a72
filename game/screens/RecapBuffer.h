#pragma once
#include <array>
#include <cstddef>
#include <utility>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {
class Node;
}

namespace Ostrel {

// Where one creature stood in one recorded frame.
struct RecapPose {
    engine::Ref<engine::Node> node;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// The last seconds of play as frames of poses, taken at a fixed rate: a
// ring of kFrames frames of up to kPoses poses each, all made once, so
// recording allocates nothing. Once full, each new frame takes the place of
// the oldest; kFrames frames at kRate span exactly kSeconds.
class RecapBuffer {
public:
    static constexpr float kSeconds = 5.0f;
    static constexpr float kRate = 20.0f;  // frames a second
    static constexpr size_t kFrames = size_t(kSeconds * kRate) + 1;
    static constexpr size_t kPoses = 24;

    struct Frame {
        double time = 0.0;
        RecapPose camera;  // the view the player had
        size_t count = 0;
        std::array<RecapPose, kPoses> poses;
        // False when the frame is full.
        bool Add(const RecapPose& pose);
    };

    RecapBuffer();

    // A cleared frame for game time `time`, in place of the oldest when full.
    Frame& Begin(double time);
    void Clear() { size = 0; }

    size_t Size() const { return size; }
    bool Empty() const { return size == 0; }
    // The i-th frame from the oldest.
    const Frame& At(size_t i) const { return frames[(first + i) % kFrames]; }
    const Frame& Newest() const { return At(size - 1); }
    double StartTime() const { return size ? At(0).time : 0.0; }
    double EndTime() const { return size ? Newest().time : 0.0; }

    // Every creature's pose at game time `time`, between the two frames
    // around it: positions and sizes blended, rotations turned the shortest
    // way. A creature missing from the later frame keeps its earlier pose.
    // Times outside the recording give its first or last frame.
    template <class Visit>
    void PosesAt(double time, Visit&& visit) const {
        if (size == 0) return;
        float t = 0.0f;
        auto [a, b] = Around(time, t);
        for (size_t i = 0; i < a->count; ++i) {
            const RecapPose& from = a->poses[i];
            const RecapPose* to = nullptr;
            for (size_t j = 0; j < b->count && !to; ++j)
                if (b->poses[j].node == from.node) to = &b->poses[j];
            visit(to ? Blend(from, *to, t) : from);
        }
    }
    // Where the camera stood at `time`, blended the same way; false before any frame.
    bool CameraAt(double time, RecapPose& out) const;

    // The storage, to check that it never moves or grows.
    const Frame* Storage() const { return frames.data(); }

private:
    // The frames on either side of `time` and the share `t` of the way between them.
    std::pair<const Frame*, const Frame*> Around(double time, float& t) const;
    static RecapPose Blend(const RecapPose& a, const RecapPose& b, float t);

    std::vector<Frame> frames;
    size_t first = 0;
    size_t size = 0;
};

}  // namespace Ostrel
