// A screen file: one the sysop's check passes reaches the caller line for
// line, none split in two; any screen is shown without stopping the game.

#include <algorithm>

#include "door/textlib.h"
#include "fuzz/fuzz_rig.h"
#include "sysop/text_check.h"

using namespace bm2;

BM2_FUZZ_HARNESS(screen) {
  const std::string_view content = fuzz::asText(input);
  fuzz::ShowRig show;
  // With ANSI every byte goes out as it is, so each line end is the file's own.
  show.rig.rs.ansi = true;
  show.rig.dir.write("bm2/intro.bml", content);
  try {
    showScreenFile(show.rig.rs, "intro.bml");
  } catch (const DoorExit&) {
    fuzz::require(false, "a screen that is there stopped the game");
  }
  show.requireWholeLineEnds();
  if (!checkScreenFile(content, "intro.bml").empty()) return;
  const std::size_t lines = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) +
                            (!content.empty() && content.back() != '\n' ? 1 : 0);
  const std::string& shown = show.rig.console.shown;
  fuzz::require(static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n')) == lines,
                "a screen the check passed did not show line for line");
}
