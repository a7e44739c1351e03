/*
 * Runs the black market's menu and sends the player to one of its three shops. The loop repeats
 * only for the expert toggle; any other choice visits at most one shop and then returns to the
 * caller.
 */
#include "market/shops.h"
#include "door/exit_path.h"
#include "door/input.h"
#include "door/terminal.h"
#include "thugs/alley.h"

namespace bm2 {

void blackMarket(RunState& rs) {
  for (;;) {
    setColour(rs, 14);
    write(rs, "Thou art in the black market, where goods smuggled from Camelot are\n");
    write(rs, "sold at a handsome profit!  Thou mayest shop without trepidation, for\n");
    write(rs, "the market is protected by the most incorrigible trading folk alive,\n");
    setColour(rs, 10);
    writeCentred(rs, "THE CAPITALIST SHOPKEEPERS!");
    write(rs, "\n");
    setColour(rs, 11);
    if (rs.player.flags & kExpertModeFlag) {
      write(rs, "\nChoices: h, k, p, r (? for full menu)  ");
    } else {
      write(rs, "      (H)  Hire a Cutpurse or Mercenary\n");
      write(rs, "      (K)  Hire or Sell Knights\n");
      write(rs, "      (P)  Purchase Traveling Potions\n");
      write(rs, "      (R)  Return to the Questing Menu\n");
      write(rs, "      (?)  Toggle Expert Mode On/Off\n\n");
    }
    setColour(rs, 14);
    write(rs, "Enter your selection : ");
    const char key = getHotKey(rs, "kprh?");
    write(rs, "\n");
    if (key == '?') {
      // Flipping the flag and going round again redraws the menu in its other form. sorceress
      // reads the same flag.
      rs.player.flags ^= kExpertModeFlag;
      continue;
    }
    if (key == 'h') hireThugs(rs);
    // True selects the smugglers' prices in this shop and the next.
    if (key == 'k') knightShoppe(rs, true);
    if (key == 'p') sorceress(rs, true);
    break;
  }
  leaveIfHungUp(rs);
}

}  // namespace bm2
