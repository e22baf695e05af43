#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace ruvezuv {

// oneTBB is not built for ThreadSanitizer, which therefore cannot see that the end of a parallel_for
// waits for every task: each task marks its end on the shared result, the caller marks what it waited
// for. Outside ThreadSanitizer builds both are nothing.
inline void TasksDone(const void* what) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(what));
#else
    (void)what;
#endif
}

inline void WaitedForTasks(const void* what) {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(what));
#else
    (void)what;
#endif
}

}  // namespace ruvezuv
