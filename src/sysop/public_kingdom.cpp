/*
 * Gathers what the public pages show into a PublicKingdom that holds its own strings, so the pages
 * are written from it without going back to the game's records. The order, the reigns and the
 * choice of notices come from peckingOrder, reignLength and standingNotices; this code copies out
 * only the fields meant to be seen.
 */
#include "sysop/public_kingdom.h"

#include "camelot/rankings.h"
#include "messages/pigeons.h"
#include "text/clean_text.h"

namespace bm2 {

PublicKingdom gatherPublicKingdom(GameData& data, std::span<const MonarchRecord> rulers,
                                  std::span<const Message> letters, std::string_view today) {
  PublicKingdom kingdom;
  kingdom.madeOn = std::string(today);
  const Player& monarch = monarchRecord(data);
  kingdom.kingdomDay = cleanPlayerText(monarch.lastDate);
  kingdom.monarch = cleanPlayerText(titledName(monarch));
  // The last coronation on the roll is the reign the L command counts to today.
  if (!rulers.empty() && rulers.back().name == titledName(monarch)) kingdom.crowned = cleanPlayerText(rulers.back().crowned);

  for (const WealthRank& rank : peckingOrder(data)) {
    const Player& noble = *rank.player;
    kingdom.rankings.push_back({cleanPlayerText(titledName(noble)), playsUnderAlias(noble), rank.wealth,
                                noble.location == kCamelot, rank.fiefs});
  }
  // Walked by index because reignLength takes the whole roll and a place in it, not a single
  // record.
  for (std::size_t i = 0; i < rulers.size(); ++i)
    kingdom.rulers.push_back(
        {cleanPlayerText(rulers[i].name), cleanPlayerText(rulers[i].crowned), reignLength(rulers, i, today)});
  for (const Message& notice : standingNotices(letters, today)) {
    PublicNotice shown{notice.date, notice.lines, notice.from};
    kingdom.notices.push_back(std::move(shown));
  }
  return kingdom;
}

}  // namespace bm2
