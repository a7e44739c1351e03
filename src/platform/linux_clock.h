#pragma once

#include <chrono>

#include "platform/clock.h"

namespace bm2 {

// The system's monotonic clock and local calendar; waits sleep in poll().
class LinuxClock : public Clock {
 public:
  LinuxClock();
  double now() override;
  CalendarDate today() override;
  LocalTime localTime() override;
  std::uint32_t wallSeconds() override;
  void pause(double seconds, std::initializer_list<WakeOn> wake) override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace bm2
