#include "visit/new_day.h"

#include "state/users_load.h"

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
    camelot->city->coffers = static_cast<std::int16_t>(camelot->city->coffers + 1);

  for (Player& other : rs.players) newDayReset(other);

  int dragonIndex = 0;
  for (std::size_t i = 0; i < rs.kingdom.counties.size(); ++i) {
    County& county = rs.kingdom.counties[i];
    if (county.guards == kDragonGuards) {
      rs.dragonSquare = county.coord;
      dragonIndex = static_cast<int>(i);
    }
    if (county.city) cityDailyUpdate(*county.city, county.coord, county.guards);
  }
  // The dragon's own turn (from dragonIndex) comes with the dragon.
  (void)dragonIndex;

  monarch.lastDate = rs.today;
}

}  // namespace bm2
