// The coroutine library types the routines use: from <coroutine>, or from <experimental/coroutine>
// where the standard library has only that (emscripten's libc++).
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace pw::engine::core {
template <class Promise = void>
using CoroutineHandle = std::coroutine_handle<Promise>;
using SuspendAlways = std::suspend_always;
}  // namespace pw::engine::core
#else
#include <experimental/coroutine>
namespace pw::engine::core {
template <class Promise = void>
using CoroutineHandle = std::experimental::coroutine_handle<Promise>;
using SuspendAlways = std::experimental::suspend_always;
}  // namespace pw::engine::core
#endif
