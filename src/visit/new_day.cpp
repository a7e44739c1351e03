#include "visit/new_day.h"

#include "crown/dragon.h"
#include "state/counts.h"
#include "visit/users_load.h"

namespace bm2 {

void findTheDragon(RunState& rs) {
  for (const County& county : rs.kingdom.counties)
    if (county.guards == kDragonGuards) rs.dragonSquare = county.coord;
}

void newDay(RunState& rs) {
  Player& monarch = monarchRecord(rs);
  // Marks a day the monarch has not yet begun; his status report clears it.
  monarch.flags |= kWizardConsultedFlag;
  // His visit to the wizard was yesterday's; he keeps its mark apart.
  monarch.flags &= static_cast<std::uint16_t>(~kMonarchConsultedFlag);

  if (County* camelot = countyAt(rs.kingdom, kCamelot); camelot && camelot->city)
    camelot->city->coffers = adjusted(camelot->city->coffers, 1);

  for (Player& other : rs.players) newDayReset(other);

  for (County& county : rs.kingdom.counties) {
    if (county.guards == kDragonGuards) rs.dragonSquare = county.coord;
    if (county.city) cityDailyUpdate(*county.city, county.coord, county.guards);
  }
  // The dragon takes its turn by night: where it lies is the square bearing
  // its mark, which A0's index alone could not tell from none at all.
  moveTheDragon(rs);

  monarch.lastDate = rs.today;
}

}  // namespace bm2
