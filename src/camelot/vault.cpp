/*
 * Shows the player his vault and purse, asks what he wants to carry and splits the joint sum anew.
 * Both balances are written together or not at all, so no gold is made or lost.
 */
#include <cstdint>
#include <limits>

#include "camelot/treasury.h"
#include "door/input.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "text/plural.h"

namespace bm2 {

void visitTheVault(RunState& rs) {
  Player& me = rs.player;
  clearScreen(rs);
  write(rs, "\n\n\n");
  setColour(rs, 14);
  showSection(rs, Library::Second, "VAULT", true);
  setColour(rs, 9);
  write(rs, "A scribe approaches and presents thee\n");
  write(rs, "a tally sheet which reads as follows:\n");
  write(rs, "\n");
  setColour(rs, 3);
  write(rs, titledName(me) + "\n");
  writeFormatted(rs, "Thou hast %ld gold %s here\n", {long{me.vault}, plural(long{me.vault}, "coin", "coins")});
  writeFormatted(rs, "Thou hast %ld gold %s in thy purse\n", {long{me.purse}, plural(long{me.purse}, "coin", "coins")});
  setColour(rs, 14);
  write(rs, "How many gold coins dost thou wish to have\n");
  write(rs, "in thy purse when thou dost depart?  ");
  // Five characters are read, so 99999 is the most that can be asked for, and the cast into the
  // purse below always fits.
  const long carried = leadingNumber(readLine(rs, 5));
  write(rs, "\n");

  // Added in 64 bits, as two full 32-bit balances would overflow.
  const std::int64_t all = std::int64_t{me.vault} + me.purse;
  const std::int64_t kept = all - carried;
  // The last test guards the vault's 32-bit field: with 2147483000 in the vault and 1000 in the
  // purse, asking to carry 0 would leave 2147484000 to store, so it is refused.
  if (carried >= 0 && carried <= all && kept <= std::numeric_limits<std::int32_t>::max()) {
    me.vault = static_cast<std::int32_t>(kept);
    me.purse = static_cast<std::int32_t>(carried);
    write(rs, "\n");
    writeFormatted(rs, "Thou hast %ld gold %s in thy purse\n", {carried, plural(carried, "coin", "coins")});
    writeFormatted(rs, "and we shall faithfully guard the remaining %ld\n", {long{me.vault}});
    write(rs, "in thy best interests.\n");
    write(rs, "\n");
  } else {
    write(rs, "\n");
    setColour(rs, 12);
    showSection(rs, Library::Second, "STUNNED", false);
    write(rs, "\n");
  }
  pressAKey(rs);
}

}  // namespace bm2
