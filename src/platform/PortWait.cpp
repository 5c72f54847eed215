/*
 * Splits one long poll into ticks against a fixed monotonic deadline, so neither interruptions nor
 * clock changes stretch the wait.
 */
#include "platform/PortWait.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

namespace markat::platform {

std::int64_t monotonicMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

short waitForEvents(int fd, short events, int timeoutMs, const WaitCheck& check) {
  const std::int64_t deadline = monotonicMs() + timeoutMs;
  for (;;) {
    const std::int64_t left = deadline - monotonicMs();
    pollfd waiting{fd, events, 0};
    // The lower bound matters: poll takes a negative timeout as waiting forever.
    int ready = ::poll(&waiting, 1, static_cast<int>(std::clamp<std::int64_t>(left, 0, WaitTickMs)));
    if (check) check();
    if (ready > 0) return waiting.revents;
    if (ready < 0 && errno != EINTR) return POLLERR;
    // left was measured before the poll, so even a timeout of 0 polls once.
    if (left <= 0) return 0;
  }
}

}  // namespace markat::platform
