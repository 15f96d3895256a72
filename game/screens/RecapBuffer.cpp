/*
 * Records poses into a fixed ring and reads them back at times between frames. `first` is the slot
 * of the oldest frame and `size` the number in use, so Begin only moves these two and hands out a
 * slot to fill. Frames must be begun in order of time, since Around searches from the oldest
 * forward.
 */
#include "game/screens/RecapBuffer.h"

namespace Ostrel {

RecapBuffer::RecapBuffer() : frames(kFrames) {}

bool RecapBuffer::Frame::Add(const RecapPose& pose) {
    if (count == poses.size()) return false;
    poses[count++] = pose;
    return true;
}

RecapBuffer::Frame& RecapBuffer::Begin(double time) {
    size_t slot;
    if (size < kFrames) {
        slot = (first + size) % kFrames;
        ++size;
    } else {
        slot = first;
        first = (first + 1) % kFrames;
    }
    Frame& frame = frames[slot];
    frame.time = time;
    // Only the count is reset: poses beyond it, and the camera, hold old values until the caller
    // writes them.
    frame.count = 0;
    return frame;
}

// Needs at least one frame; the callers test `size` first. Between frames at 1.00 and 1.05, time
// 1.02 gives t = 0.4.
std::pair<const RecapBuffer::Frame*, const RecapBuffer::Frame*> RecapBuffer::Around(double time, float& t) const {
    size_t later = 0;
    while (later + 1 < size && At(later).time < time) ++later;
    const Frame& b = At(later);
    // At or past a frame's own time that frame alone stands.
    const Frame& a = later > 0 && time < b.time ? At(later - 1) : b;
    t = b.time > a.time ? float((time - a.time) / (b.time - a.time)) : 1.0f;
    t = glm::clamp(t, 0.0f, 1.0f);
    return {&a, &b};
}

RecapPose RecapBuffer::Blend(const RecapPose& a, const RecapPose& b, float t) {
    return {a.node, glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
            glm::mix(a.scale, b.scale, t)};
}

bool RecapBuffer::CameraAt(double time, RecapPose& out) const {
    if (size == 0) return false;
    float t = 0.0f;
    auto [a, b] = Around(time, t);
    out = Blend(a->camera, b->camera, t);
    return true;
}

}  // namespace Ostrel
