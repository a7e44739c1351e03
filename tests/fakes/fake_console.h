/*
 * Scripted keys wait under their times until the clock reaches them, then join a pending buffer
 * that is read one byte at a time. The clock asks here for the next key or closing, so a pause can
 * stop there. Output is only recorded.
 */
#pragma once

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/console.h"
#include "fakes/fake_clock.h"

namespace bm2::testing {

// The sysop's screen and keyboard, recorded and scripted.
class FakeConsole : public LocalConsole {
 public:
  // The clock keeps this bare pointer, so the console must outlive its last pause.
  explicit FakeConsole(FakeClock& clock) : clock_(clock) { clock_.watch(this); }

  void press(double at, std::string keys) { keys_.emplace(at, std::move(keys)); }
  void closeAt(double at) { closedAt_ = at; }

  void show(std::string_view text) override { shown += text; }
  void setColour(int colour) override { colours.push_back(colour); }
  void clear() override {
    ++clears;
    shown += "<clear>";
  }
  void beep() override { ++beeps; }
  int readKey() override {
    arrive();
    if (pending_.empty()) return -1;
    // Unsigned, so byte 0xFF reads as 255 and not as the -1 of no key.
    const int key = static_cast<unsigned char>(pending_.front());
    pending_.erase(0, 1);
    return key;
  }
  void flushKeys() override {
    // Keys already due are dropped too; later ones stay scripted.
    arrive();
    pending_.clear();
  }
  bool closed() override { return clock_.now() >= closedAt_; }
  double nextChangeAfter(double now) const override {
    // Strictly later than now: a change at now itself would hold the clock still.
    const auto next = keys_.upper_bound(now);
    double at = next == keys_.end() ? std::numeric_limits<double>::infinity() : next->first;
    if (closedAt_ > now) at = std::min(at, closedAt_);
    return at;
  }

  std::string shown;
  std::vector<int> colours;
  int clears = 0;
  int beeps = 0;

 private:
  void arrive() {
    while (!keys_.empty() && keys_.begin()->first <= clock_.now()) {
      pending_ += keys_.begin()->second;
      keys_.erase(keys_.begin());
    }
  }

  FakeClock& clock_;
  std::multimap<double, std::string> keys_;
  std::string pending_;
  double closedAt_ = std::numeric_limits<double>::infinity();
};

}  // namespace bm2::testing
