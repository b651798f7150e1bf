#include "base/thread_priority.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace tactivo {

namespace {

// The nice value threads return to at normal priority: the process's own at first use.
int NormalNice() {
    static const int nice = getpriority(PRIO_PROCESS, 0);
    return nice;
}

// The highest SCHED_FIFO priority this process may take, or 0 when it may take none.
int AllowedRealtimePriority() {
    const int maximum = sched_get_priority_max(SCHED_FIFO);
    if (geteuid() == 0) return maximum;
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) return 0;
    if (limit.rlim_cur == RLIM_INFINITY) return maximum;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, static_cast<rlim_t>(maximum)));
}

// The lowest nice value this process may take.
int AllowedLowestNice() {
    if (geteuid() == 0) return -20;
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return NormalNice();
    }
    // RLIMIT_NICE holds 20 - nice.
    const int lowest = 20 - static_cast<int>(limit.rlim_cur);
    return std::clamp(lowest, -20, NormalNice());
}

bool SetScheduler(pthread_t thread, int policy, int realtimePriority) {
    sched_param param{};
    param.sched_priority = realtimePriority;
    return pthread_setschedparam(thread, policy, &param) == 0;
}

bool SetNice(pid_t tid, int nice) {
    return tid > 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0;
}

}  // namespace

NativePriority CallingThreadPriority() {
    NativePriority priority;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &priority.policy, &param) == 0) {
        priority.realtimePriority = param.sched_priority;
    }
    priority.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return priority;
}

bool ApplyNativePriority(pthread_t thread, pid_t tid, const NativePriority& priority) {
    const bool scheduled = SetScheduler(thread, priority.policy, priority.realtimePriority);
    if (priority.policy == SCHED_FIFO || priority.policy == SCHED_RR) return scheduled;
    return SetNice(tid, priority.nice) && scheduled;
}

bool ApplyPriority(pthread_t thread, pid_t tid, ThreadPriority priority) {
    if (priority == ThreadPriority::kNormal) {
        return ApplyNativePriority(thread, tid, {SCHED_OTHER, 0, NormalNice()});
    }
    const int realtime = AllowedRealtimePriority();
    if (realtime > 0 && SetScheduler(thread, SCHED_FIFO, realtime)) return true;
    // No real-time class allowed: the best nice value the limits grant.
    SetScheduler(thread, SCHED_OTHER, 0);
    return SetNice(tid, AllowedLowestNice());
}

}  // namespace tactivo
