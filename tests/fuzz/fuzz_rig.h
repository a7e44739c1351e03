#pragma once

// A door over fakes for the harnesses that show what they read.

#include <memory>
#include <string>
#include <vector>

#include "door/door_exit.h"
#include "fakes/door_rig.h"
#include "fuzz/fuzz_target.h"

namespace bm2::fuzz {

// A caller who types his next burst of keys only when the door looks for a
// key and has none: keys typed ahead of a prompt would be thrown away by the
// door's next write, and a fuzzer's keys should reach the game.
class PromptedLine : public testing::FakeLine {
 public:
  PromptedLine(testing::FakeClock& clock, std::vector<std::string> bursts)
      : FakeLine(clock), clock_(clock), bursts_(std::move(bursts)) {}
  int peekByte() override {
    int byte = FakeLine::peekByte();
    while (byte < 0 && next_ < bursts_.size()) {
      type(clock_.now(), bursts_[next_++]);
      byte = FakeLine::peekByte();
    }
    return byte;
  }
  bool typedAll() const { return next_ == bursts_.size(); }

 private:
  testing::FakeClock& clock_;
  std::vector<std::string> bursts_;
  std::size_t next_ = 0;
};

// The bursts of keys in a fuzzer's input: cut at each 0xFF, at most 64.
inline std::vector<std::string> bursts(std::string_view keys) {
  std::vector<std::string> out;
  for (const std::string_view burst : split(keys, "\xff", 64)) out.emplace_back(burst);
  return out;
}

// Puts a prompted caller on the rig's line; the rig's own line is kept alive,
// since the clock still watches it.
inline void promptedCaller(testing::DoorRig& rig, std::unique_ptr<RemoteLine>& spare, std::vector<std::string> keys) {
  auto line = std::make_unique<PromptedLine>(rig.clock, std::move(keys));
  rig.line = line.get();
  spare = std::move(rig.opener.next);
  rig.opener.next = std::move(line);
}

struct ShowRig {
  ShowRig() {
    rig.rs.logFileName = "door.log";
    rig.rs.today = "12/22/26";
    rig.clock.limit = 100000;
  }
  std::string log() const { return rig.dir.read("door.log"); }
  // The local screen keeps the game's line ends: every LF comes after a CR.
  void requireWholeLineEnds() const {
    const std::string& shown = rig.console.shown;
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (shown[i] == '\n') require(i > 0 && shown[i - 1] == '\r', "a line end without CR reached the screen");
  }
  testing::DoorRig rig;
  std::unique_ptr<RemoteLine> spare;
};

}  // namespace bm2::fuzz
