#pragma once

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/line.h"
#include "platform/line_rings.h"
#include "fakes/fake_clock.h"

namespace bm2::testing {

// A caller's line driven by a script: bytes that arrive at given times, a
// modem that drains the transmit ring at a given pace (or not at all), and a
// carrier that drops and returns when told. Like the real line, queued bytes
// are handed on (one send) when they are counted, when the ring fills and at
// close; a modem set to a pace is a serial line, whose backlog is everything
// not yet sent.
class FakeLine : public RemoteLine {
 public:
  explicit FakeLine(FakeClock& clock) : clock_(clock) { clock_.watch(this); }

  // The caller types `bytes` at time `at`.
  void type(double at, std::string bytes) { arrivals_.emplace(at, std::move(bytes)); }
  // From `at` on the carrier is `present`.
  void setCarrier(double at, bool present) { carrierChanges_.emplace(at, present); }
  // From `at` on the line has ended for good (the caller's end closed it).
  void hangUp(double at) {
    setCarrier(at, false);
    hungUpAt_ = at;
  }
  // Bytes that reach the line while the door looks at the carrier: the real
  // line reads the caller then, so a key may arrive just that moment.
  std::string keysDuringCarrierLook;
  // How often a key wait must look at the carrier: a modem's, whose drop
  // wakes nothing, once a second.
  double carrierLook = std::numeric_limits<double>::infinity();
  // Bytes the modem sends a second; 0 stalls it, infinity sends at once.
  void setPace(double bytesPerSecond) {
    drain();
    pace_ = bytesPerSecond;
  }

  int getByte() override {
    arrive();
    return rings_.receive.pop();
  }
  int peekByte() override {
    arrive();
    return rings_.receive.peek();
  }
  int putByte(std::uint8_t byte) override {
    drain();
    if (rings_.transmit.full()) handOn();
    if (!rings_.transmit.push(byte)) return -1;
    if (!std::isfinite(pace_)) record(byte);  // the kernel takes it whenever it is handed on
    return 0;
  }
  int transmitCount() override {
    handOn();
    return static_cast<int>(rings_.transmit.size());
  }
  int backlog() override { return std::isfinite(pace_) ? transmitCount() : 0; }
  void emptyReceive() override {
    arrive();
    rings_.receive.clear();
  }
  bool carrier() override {
    arrive();
    for (const char c : keysDuringCarrierLook) rings_.received(static_cast<std::uint8_t>(c));
    keysDuringCarrierLook.clear();
    bool present = true;
    for (const auto& [at, state] : carrierChanges_)
      if (at <= clock_.now()) present = state;
    return present;
  }
  bool hungUp() override { return clock_.now() >= hungUpAt_; }
  void close() override {
    handOn();  // the last words go out as the line is handed back
    ++closes;
  }
  long baud() const override { return 38400; }
  double carrierLookEvery() const override { return carrierLook; }

  double nextChangeAfter(double now) const override {
    double next = std::numeric_limits<double>::infinity();
    const auto arrival = arrivals_.upper_bound(now);
    if (arrival != arrivals_.end()) next = arrival->first;
    const auto change = carrierChanges_.upper_bound(now);
    if (change != carrierChanges_.end()) next = std::min(next, change->first);
    if (handed_ > 0 && pace_ > 0 && std::isfinite(pace_)) next = std::min(next, now + 1.0 / pace_);
    return next;
  }

  // What the caller gets once everything queued so far is handed on.
  const std::string& delivered() {
    handOn();
    return sent;
  }

  // Everything the caller has been sent so far, with the time each byte left.
  // On an unpaced line a byte counts as soon as it is queued, as the kernel
  // takes it at once when it is handed on; `sends` counts the hand-ons.
  std::string sent;
  std::vector<double> sentAt;
  int closes = 0;
  // Each time queued bytes were handed on: the system calls a real line makes.
  int sends = 0;

 private:
  void arrive() {
    while (!arrivals_.empty() && arrivals_.begin()->first <= clock_.now()) {
      for (const char c : arrivals_.begin()->second) rings_.received(static_cast<std::uint8_t>(c));
      arrivals_.erase(arrivals_.begin());
    }
  }
  void record(std::uint8_t byte) {
    sent += static_cast<char>(byte);
    sentAt.push_back(clock_.now());
  }
  // Everything queued goes to the modem, which sends it at its pace.
  void handOn() {
    drain();
    if (rings_.transmit.size() > handed_) {
      ++sends;
      if (handed_ == 0) drainedAt_ = clock_.now();  // an idle modem starts now
      handed_ = rings_.transmit.size();
    }
    drain();
  }
  void drain() {
    const double now = clock_.now();
    double budget = std::isfinite(pace_) ? pace_ * (now - drainedAt_) + carry_ : 1e18;
    while (handed_ > 0 && budget >= 1.0) {
      const int byte = rings_.transmit.pop();
      if (std::isfinite(pace_)) record(static_cast<std::uint8_t>(byte));
      --handed_;
      budget -= 1.0;
    }
    carry_ = handed_ > 0 && std::isfinite(pace_) ? budget : 0.0;
    drainedAt_ = now;
  }

  FakeClock& clock_;
  LineRings rings_;
  std::multimap<double, std::string> arrivals_;
  std::multimap<double, bool> carrierChanges_;
  double pace_ = std::numeric_limits<double>::infinity();
  double drainedAt_ = 0;
  double carry_ = 0;
  std::size_t handed_ = 0;  // the bytes at the ring's front the modem has
  double hungUpAt_ = std::numeric_limits<double>::infinity();
};

// Hands out one prepared line, or none to play a port that cannot be opened.
class FakeLineOpener : public LineOpener {
 public:
  std::unique_ptr<RemoteLine> open(int port) override {
    openedPort = port;
    return std::move(next);
  }
  std::string handOver(const std::string& line) override {
    handedOver = line;
    return handOverNote;
  }
  bool lineNamed() const override { return named; }
  std::unique_ptr<RemoteLine> next;
  bool named = false;  // the sysop named the line
  int openedPort = -1;
  std::string handedOver;
  std::string handOverNote;
};

}  // namespace bm2::testing
