#pragma once
// Qt's threads (the test watchdog, thread pools, the X event reader) are detached:
// QThread::wait() returns while the thread is still tearing itself down. A leak
// check that stops the world at exit at that moment reads the dying thread's
// unmapped stack and crashes ("Tracer caught signal 11"). Registered with atexit
// after the sanitizer's own handler, this runs before the check and lets those
// threads finish first.

#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

namespace LawTest {
inline int ThreadCount() {
    DIR* d = ::opendir("/proc/self/task");
    if (!d)
        return 1;
    int n = 0;
    while (const dirent* e = ::readdir(d))
        n += e->d_name[0] != '.';
    ::closedir(d);
    return n;
}

// Waits (at most two seconds) until this is the only thread left.
inline void WaitForOtherThreadsToEnd() {
    for (int i = 0; i < 2000 && ThreadCount() > 1; ++i)
        ::usleep(1000);
}

inline void SettleThreadsAtExit() { std::atexit(WaitForOtherThreadsToEnd); }
} // namespace LawTest
