// A text library: a section that the sysop's check passes is shown by the
// game whole, as the game shows it, with nothing for the log; and no library
// stops the game.

#include <string>

#include "door/textlib.h"
#include "fuzz/fuzz_rig.h"
#include "sysop/text_check.h"
#include "sysop/text_keys.h"

using namespace bm2;

BM2_FUZZ_HARNESS(textlib) {
  if (input.empty()) return;
  const std::span<const TextKey> keys = gameKeys(Library::Main);
  const TextKey& key = keys[input.back() % keys.size()];
  const std::string_view content = fuzz::asText(input.first(input.size() - 1));
  fuzz::ShowRig show;
  show.rig.dir.write("bm2/textmsg.bml", content);
  // A section the game also takes from the second library may be missing
  // here: the game then shows the second's, which has it, and the sysop's
  // check looks at both as the game does.
  const std::string second = std::string(key.key) + "\nfrom the second library\n~\n";
  if (key.eitherLibrary) show.rig.dir.write("bm2/textmsg1.bml", second);
  const std::vector<SourceProblem> problems =
      key.eitherLibrary ? checkEitherLibrary(content, "textmsg.bml", second, "textmsg1.bml", std::span(&key, 1))
                        : checkLibrary(content, "textmsg.bml", std::span(&key, 1));
  try {
    if (key.eitherLibrary) {
      showSectionOfEither(show.rig.rs, key.key, key.centred);
    } else {
      showSection(show.rig.rs, Library::Main, key.key, key.centred);
    }
  } catch (const DoorExit&) {
    fuzz::require(false, "a library that is there stopped the game");
  }
  show.requireWholeLineEnds();
  if (problems.empty()) fuzz::require(show.log().empty(), "the check passed a section the game cannot show: " + show.log());
}
