#pragma once
// Waiting on a printer's descriptor in short ticks, so that a key that cancels the print
// is noticed at once however long the printer takes.
#include <cstdint>

#include "platform/PrinterPort.h"

namespace markat::platform {

// Milliseconds of a monotonic clock.
std::int64_t monotonicMs();

// Waits until fd has one of events (or an error or hang-up) or timeoutMs have passed,
// calling check every tick and once the wait is over. Returns the events that came, 0 when the time ran out.
short waitForEvents(int fd, short events, int timeoutMs, const WaitCheck& check);

}  // namespace markat::platform
