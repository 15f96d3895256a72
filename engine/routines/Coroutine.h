#pragma once
// The coroutine types routines are built on. Standard libraries that predate
// <coroutine> (the one of the WebAssembly build) hold the same types in
// <experimental/coroutine>; the routines see them under one name either way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
