#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/wait_source.h"

namespace bm2 {

struct CalendarDate {
  int year = 1970;  // four digits
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
};

// A moment on the local calendar and clock, to the second.
struct LocalTime {
  CalendarDate date;
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 60
};

// The door's only view of time: seconds since the run began (monotonic),
// today's local date, and the one way to wait.
class Clock {
 public:
  virtual ~Clock() = default;

  // Seconds since the door started, as a real number.
  virtual double now() = 0;
  // Today's date on the local calendar.
  virtual CalendarDate today() = 0;
  // The local date and time of day, for the lines of the kingdom's log.
  virtual LocalTime localTime() = 0;
  // The time of day in whole seconds since the epoch, for seeding the dice.
  virtual std::uint32_t wallSeconds() = 0;
  // Sleeps up to `seconds`, or less when one of `wake` becomes ready, or a
  // hang-up or termination signal arrives. Never spins. Each of `wake` is
  // told afterwards whether it was ready (WaitSource::waitEnded).
  virtual void pause(double seconds, std::initializer_list<WakeOn> wake) = 0;
};

}  // namespace bm2
