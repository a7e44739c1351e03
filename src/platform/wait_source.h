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

  // Told after each wait that watched this source whether the wait ended
  // with it ready: false only when the kernel said it was not (the wait ran
  // out or something else woke it), so a source that looks for input only
  // when some may have come knows it need not look.
  virtual void waitEnded(bool forOutput, bool ready) {
    (void)forOutput;
    (void)ready;
  }
};

// One thing a pause may be cut short by.
struct WakeOn {
  WaitSource* source = nullptr;
  bool forOutput = false;  // woken when the source can take output again
};

}  // namespace bm2
