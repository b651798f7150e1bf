#pragma once

#include <pthread.h>
#include <sys/types.h>

#include "base/thread.h"

namespace tactivo {

// A thread's scheduling as the system sees it: policy, real-time priority and nice value.
struct NativePriority {
    int policy = SCHED_OTHER;
    int realtimePriority = 0;
    int nice = 0;
};

// The scheduling of the calling thread.
NativePriority CallingThreadPriority();

// Applies a priority to a thread (its pthread handle and kernel thread id); false when the
// system refused every form of it.
bool ApplyPriority(pthread_t thread, pid_t tid, ThreadPriority priority);
bool ApplyNativePriority(pthread_t thread, pid_t tid, const NativePriority& priority);

}  // namespace tactivo
