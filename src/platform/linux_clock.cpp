#include "platform/linux_clock.h"

#include <poll.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "platform/linux_signals.h"

namespace bm2 {

LinuxClock::LinuxClock() : start_(std::chrono::steady_clock::now()) {}

double LinuxClock::now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

CalendarDate LinuxClock::today() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

LocalTime LinuxClock::localTime() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  return LocalTime{{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, local.tm_sec};
}

std::uint32_t LinuxClock::wallSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

void LinuxClock::pause(double seconds, std::initializer_list<WakeOn> wake) {
  // A stop signal cuts short one wait: the one it arrives in, or the next one
  // when it came just before (the door may not have looked at it yet).
  if (drainStopWake()) {
    for (const WakeOn& w : wake)
      if (w.source) w.source->waitEnded(w.forOutput, WaitSource::Readiness::kUnknown);
    return;
  }
  std::vector<pollfd> fds;
  for (const WakeOn& w : wake) {
    if (!w.source) continue;
    const int fd = w.source->descriptor(w.forOutput);
    fds.push_back(pollfd{fd, static_cast<short>(w.forOutput ? POLLOUT : POLLIN), 0});  // poll skips fd -1
  }
  const bool stopWakes = stopWakeDescriptor() >= 0;
  if (stopWakes) fds.push_back(pollfd{stopWakeDescriptor(), POLLIN, 0});
  const double ms = std::ceil(std::max(seconds, 0.0) * 1000.0);
  const int timeout = ms > 3.6e6 ? 3600000 : static_cast<int>(ms);
  const int woken = ::poll(fds.data(), fds.size(), timeout);
  if (woken > 0 && stopWakes && (fds.back().revents & POLLIN)) drainStopWake();
  // Each source hears what the kernel said of it; after an interrupted wait
  // nothing is known, so anything may be ready.
  std::size_t i = 0;
  for (const WakeOn& w : wake) {
    if (!w.source) continue;
    const bool known = woken >= 0 && fds[i].fd >= 0;
    w.source->waitEnded(w.forOutput, !known               ? WaitSource::Readiness::kUnknown
                                     : fds[i].revents != 0 ? WaitSource::Readiness::kReady
                                                           : WaitSource::Readiness::kQuiet);
    ++i;
  }
}

}  // namespace bm2
