#include "door/personal_options.h"

#include "door/input.h"
#include "door/line_width.h"
#include "door/terminal.h"
#include "text/text_utils.h"

namespace bm2 {
namespace {

// Exclusive or flips the given bit and leaves the others: flags 5 with flag 4 give 1, and once
// more give 5.
void toggle(Player& player, std::uint16_t flag) { player.flags ^= flag; }

// One option's line, as wide as the others so that centring keeps its
// letter above the next one's. A narrow screen has no room for the line's
// gap and padding: there the options stand at its left edge, the gap two.
void showOption(RunState& rs, std::string_view line) {
  if (!narrowLine(rs)) {
    writeCentred(rs, line);
    return;
  }
  std::string narrow = std::string(line.substr(0, 1)) + "  " + std::string(line.substr(4));
  trimRight(narrow);
  write(rs, narrow + "\n");
}

void showOptions(RunState& rs) {
  clearScreen(rs);
  write(rs, "\n\n\n");
  setColour(rs, 10);
  writeCentred(rs, "Enter the Option to Change");
  write(rs, "\n");
  setColour(rs, 15);
  showOption(rs, isSet(rs.player, kExpertModeFlag) ? "X   Expert mode, currently set to ON      "
                                                   : "X   Expert mode, currently set to OFF     ");
  showOption(rs, fill("L   Length of a line, currently set to %s ", {isSet(rs.player, kNarrowScreenFlag) ? "40" : "80"}));
  showOption(rs, isSet(rs.player, kAnsiFlag) ? "A   ANSI mode, currently set to ON        "
                                             : "A   ANSI mode, currently set to OFF       ");
  showOption(rs, "Q   Quit                                  ");
}

}  // namespace

void personalOptions(RunState& rs) {
  for (;;) {
    showOptions(rs);
    setColour(rs, 14);
    write(rs, "\n");
    write(rs, "Enter your selection : ");
    const char choice = getHotKey(rs, "xlaq");
    write(rs, "\n");
    switch (choice) {
      case 'a':
        // The terminal changes now, not at the next visit.
        toggle(rs.player, kAnsiFlag);
        rs.ansi = !rs.ansi;
        break;
      case 'l':
        // The new length holds at once, for the menus and the centring alike.
        toggle(rs.player, kNarrowScreenFlag);
        followNarrowFlag(rs);
        break;
      case 'x':
        toggle(rs.player, kExpertModeFlag);
        break;
      default:
        return;
    }
  }
}

}  // namespace bm2
