#pragma once
#include <cstddef>

namespace engine::detail {

// Storage for routine coroutine frames. A finished routine's frame is kept
// for the next routine of about its size, so starting routines allocates
// nothing once as many have run at once as ever (a creature's death, a push
// after a bite). Frames above the largest kept size come from the heap.
void* TakeRoutineFrame(std::size_t size);
void GiveBackRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine::detail
