// A help file for the choice viewer: in one that the sysop's check passes,
// every chapter its menu offers is found; any help file lets the caller
// leave with Q.

#include "text/text_lines.h"
#include "door/textlib.h"
#include "fuzz/fuzz_rig.h"
#include "sysop/text_check.h"

using namespace bm2;

BM2_FUZZ_HARNESS(help) {
  const std::string_view content = fuzz::asText(input);
  fuzz::ShowRig show;
  show.rig.dir.write("bm2/instruct.bml", content);
  const bool sound = checkHelpFile(content, "instruct.bml").empty();
  std::string chapters;
  TextLines lines(content);
  while (std::optional<std::string> piece = lines.next(kTextRoom)) {
    if (piece->size() > 2 && (*piece)[0] == '*' && (*piece)[2] >= '1' && (*piece)[2] <= '9' &&
        chapters.find((*piece)[2]) == std::string::npos)
      chapters += (*piece)[2];
  }
  double at = 1;
  for (const char chapter : chapters) {
    show.rig.console.press(at++, std::string(1, chapter));
    show.rig.console.press(at++, " ");
  }
  show.rig.console.press(at++, "q");
  show.rig.console.press(at++, " ");
  try {
    choiceViewer(show.rig.rs, "instruct.bml");
  } catch (const DoorExit&) {
    fuzz::require(false, "a help file that is there stopped the game");
  } catch (const std::runtime_error&) {
    fuzz::require(false, "the viewer would not let the caller leave with Q");
  }
  show.requireWholeLineEnds();
  // The file's own bytes, cut to the 7 bits the screen shows, may say it too.
  if (sound && fuzz::sevenBits(content).find("Selection not found!") == std::string::npos) {
    fuzz::require(show.rig.console.shown.find("Selection not found!") == std::string::npos,
                  "a chapter of a help file the check passed was not found");
  }
}
