#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/clock.h"

namespace bm2::testing {

// A clock that only moves when the door waits: a pause jumps ahead to its end,
// or to the moment a scripted source next changes, whichever comes first.
class FakeClock : public Clock {
 public:
  double now() override { return time; }
  CalendarDate today() override { return date; }
  // Noon on `date`, and the seconds the run has waited since.
  LocalTime localTime() override {
    const int seconds = 12 * 3600 + static_cast<int>(time);
    return LocalTime{date, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
  }
  std::uint32_t wallSeconds() override { return wall; }
  void pause(double seconds, std::initializer_list<WakeOn> wake) override {
    double until = time + std::max(seconds, 0.0);
    for (const WaitSource* source : sources) until = std::min(until, source->nextChangeAfter(time));
    time = std::max(until, time);
    ++pauses;
    // The fake knows nothing of a kernel: a real line under it looks again.
    for (const WakeOn& w : wake)
      if (w.source) w.source->waitEnded(w.forOutput, WaitSource::Readiness::kUnknown);
    if (time > limit) throw std::runtime_error("the door waited past the fake clock's limit for a key nobody types");
  }
  void watch(const WaitSource* source) { sources.push_back(source); }

  double time = 0;
  CalendarDate date{2026, 12, 22};
  std::uint32_t wall = 0x12345678;
  long pauses = 0;
  double limit = 1e6;
  std::vector<const WaitSource*> sources;
};

}  // namespace bm2::testing
