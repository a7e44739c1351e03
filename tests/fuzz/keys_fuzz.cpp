// The keys a caller sends, over the line: a typed line keeps to its length
// and holds no CR, NUL, backspace or byte above 126 (the controls from 9 to
// 31 are kept, for the callers that clean them); a hot key is one of those
// offered; and the caller's screen gets no control character he did not
// type himself but the game's own.

#include "door/input.h"
#include "fuzz/fuzz_rig.h"

using namespace bm2;

BM2_FUZZ_HARNESS(keys) {
  if (input.empty()) return;
  const std::uint8_t how = input[0];
  fuzz::ShowRig show;
  // A key above ASCII comes to a printable letter or to none: only the
  // controls the caller typed himself may be echoed.
  const std::string typed(fuzz::asText(input.subspan(1)));
  std::vector<std::string> keys = fuzz::bursts(fuzz::asText(input.subspan(1)));
  keys.push_back("\r");
  fuzz::promptedCaller(show.rig, show.spare, std::move(keys));
  show.rig.remote(how & 0x80);
  const std::size_t most = (how >> 2) % 41;
  try {
    if (how & 1) {
      const std::string line = readLine(show.rig.rs, most);
      fuzz::require(line.size() <= most, "a typed line is longer than asked");
      for (const char c : line) {
        fuzz::require(c != '\r' && c != '\0' && c != '\b' && c != 127 && (c & 0x80) == 0,
                      "a typed line holds what no line may");
      }
    } else {
      const char key = getHotKey(show.rig.rs, "yn", (how & 2) ? 'n' : 0);
      fuzz::require(key == 'y' || key == 'n', "a hot key that was not offered");
    }
  } catch (const DoorExit&) {
    // The caller went quiet, and the watchdog ended the visit.
  }
  const std::string stray = fuzz::strayControls(show.rig.line->sent, (how & 1) ? typed : std::string());
  fuzz::require(stray.empty(), "the caller's screen got " + stray);
}
