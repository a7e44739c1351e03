#include "visit/new_day.h"

#include "crown/dragon.h"
#include "state/counts.h"

namespace bm2 {

void findTheDragon(RunState& rs) {
  for (const County& county : rs.kingdom.counties)
    if (county.guards == kDragonGuards) rs.dragonSquare = county.coord;
}

Location turnTheDay(GameData& data, Random& rng, std::string_view today) {
  Player& monarch = monarchRecord(data);
  // Marks a day the monarch has not yet begun; his status report clears it.
  monarch.flags |= kWizardConsultedFlag;
  // His visit to the wizard was yesterday's; he keeps its mark apart.
  monarch.flags &= static_cast<std::uint16_t>(~kMonarchConsultedFlag);

  if (County* camelot = countyAt(data.kingdom, kCamelot); camelot && camelot->city)
    camelot->city->coffers = adjusted(camelot->city->coffers, 1);

  for (Player& other : data.players) newDayReset(other);

  for (County& county : data.kingdom.counties)
    if (county.city) cityDailyUpdate(*county.city, county.coord, county.guards);
  // The dragon takes its turn by night: where it lies is the square bearing
  // its mark, which A0's index alone could not tell from none at all.
  const Location dragon = moveTheDragon(data.kingdom, rng);

  monarch.lastDate = std::string(today);
  return dragon;
}

void newDay(RunState& rs) { rs.dragonSquare = turnTheDay(rs, rs.rng, rs.today); }

}  // namespace bm2
