#pragma once

#include <limits>

namespace bm2 {

// Something the door can sleep on while it waits: the caller's line or the
// local keyboard. The real implementations hand the kernel a descriptor; the
// scripted fakes tell the fake clock when their script next changes.
class WaitSource {
 public:
  virtual ~WaitSource() = default;

  // The descriptor a real wait sleeps on, or -1 when there is none.
  virtual int descriptor(bool forOutput) const {
    (void)forOutput;
    return -1;
  }

  // Seconds since start at which a scripted source next changes, after `now`.
  virtual double nextChangeAfter(double now) const {
    (void)now;
    return std::numeric_limits<double>::infinity();
  }

  // Told after each wait that watched this source what the kernel said of
  // it: quiet (the wait ran out or something else woke it), ready, or
  // nothing known (an interrupted wait, a fake clock). A source that looks
  // for input only when some may have come knows when it need not look, and
  // when it may read without looking first.
  enum class Readiness { kQuiet, kReady, kUnknown };
  virtual void waitEnded(bool forOutput, Readiness readiness) {
    (void)forOutput;
    (void)readiness;
  }
};

// One thing a pause may be cut short by.
struct WakeOn {
  WaitSource* source = nullptr;
  bool forOutput = false;  // woken when the source can take output again
};

}  // namespace bm2
