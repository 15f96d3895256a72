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
    frame.count = 0;
    return frame;
}

}  // namespace Ostrel
