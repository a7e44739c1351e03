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

std::uint32_t LinuxClock::wallSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

void LinuxClock::pause(double seconds, std::initializer_list<WakeOn> wake) {
  // A stop signal cuts short one wait: the one it arrives in, or the next one
  // when it came just before (the door may not have looked at it yet).
  if (drainStopWake()) return;
  std::vector<pollfd> fds;
  for (const WakeOn& w : wake) {
    if (!w.source) continue;
    const int fd = w.source->descriptor(w.forOutput);
    if (fd >= 0) fds.push_back(pollfd{fd, static_cast<short>(w.forOutput ? POLLOUT : POLLIN), 0});
  }
  const bool stopWakes = stopWakeDescriptor() >= 0;
  if (stopWakes) fds.push_back(pollfd{stopWakeDescriptor(), POLLIN, 0});
  const double ms = std::ceil(std::max(seconds, 0.0) * 1000.0);
  const int timeout = ms > 3.6e6 ? 3600000 : static_cast<int>(ms);
  if (::poll(fds.data(), fds.size(), timeout) > 0 && stopWakes && (fds.back().revents & POLLIN)) drainStopWake();
}

}  // namespace bm2
