/*
 * Lets the ruler trade a hundred knights for a lasting patrol on the square where he stands, after
 * asking for his consent.
 */
#include "realm/patrol.h"

#include "door/input.h"
#include "door/terminal.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// The knights a patrol costs the crown.
constexpr int kPatrolKnights = 100;

}  // namespace

void patrolDecree(RunState& rs) {
  write(rs, "It will cost thee one hundred knights of thy retinue to make this region\n");
  write(rs, "free of bandits for as long as thou art on the throne.\n");
  write(rs, "Is this thy decree, your highness?  (Y/N) ");
  if (getHotKey(rs, "yn") == 'n') return;
  County* county = countyAt(rs.kingdom, rs.player.location);
  // Checked before the subtraction because the retinue is unsigned and would wrap below zero.
  // Exactly 100 knights are enough and leave none.
  if (rs.player.retinue < kPatrolKnights) {
    write(rs, "Thou hast insufficient knights for thy decree!\n");
    pressAKey(rs);
    setColour(rs, 15);
    return;
  }
  rs.player.retinue = static_cast<std::uint16_t>(rs.player.retinue - kPatrolKnights);
  // The patrol is recorded in the guards field itself, overwriting whatever number stood there.
  if (county) county->guards = kPatrolGuards;
  write(rs, "\n");
  write(rs, "Thy vassals thank thee for thy gallant sacrifices\n");
  write(rs, "in the interest of crime reduction.\n");
  writeFormatted(rs, "Thou hast %u %s remaining with thee.\n",
                 {unsigned{rs.player.retinue}, plural(rs.player.retinue, "knight", "knights")});
  write(rs, "\n");
  pressAKey(rs);
  setColour(rs, 15);
}

}  // namespace bm2
