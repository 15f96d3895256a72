#include "engine/routines/RoutineFrames.h"

#include <array>
#include <new>

namespace engine::detail {
namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;  // kept frames up to 2 KiB

struct FreeFrame {
    FreeFrame* next;
};

// Plain data, valid through the whole run: routines destroyed during static
// destruction still find it (and, once closed, go straight to the heap).
struct FrameLists {
    std::array<FreeFrame*, kClasses> heads{};
    bool closed = false;
};
FrameLists lists;

// Hands the kept frames back to the heap at exit.
struct FrameListsCloser {
    ~FrameListsCloser() {
        lists.closed = true;
        for (FreeFrame*& head : lists.heads)
            while (FreeFrame* f = head) {
                head = f->next;
                ::operator delete(f);
            }
    }
} closer;

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* TakeRoutineFrame(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses || lists.closed) return ::operator new(size);
    if (FreeFrame* f = lists.heads[c]) {
        lists.heads[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kStep);
}

void GiveBackRoutineFrame(void* frame, std::size_t size) noexcept {
    std::size_t c = ClassOf(size);
    if (c >= kClasses || lists.closed) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = lists.heads[c];
    lists.heads[c] = f;
}

}  // namespace engine::detail
