#include "crown/succession.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "crown/monarch_record.h"
#include "crown/pardon.h"
#include "crown/wizard.h"
#include "text/fill.h"
#include "door/terminal.h"
#include "messages/message.h"
#include "messages/pigeons.h"
#include "crown/guard_orders.h"
#include "state/counts.h"
#include "state/roll.h"
#include "crown/placeholder_monarch.h"
#include "state/roll.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// The crown's tax at the start of every reign, in percent.
constexpr std::int16_t kNewReignTaxRate = 10;
// Knights who stay at a patrol's post when the reign that set it ends.
constexpr std::int16_t kKnightsLeftAtPatrol = 100;
// Knights the patrol's old master takes back when he abdicates.
constexpr std::int64_t kKnightsBackFromPatrol = 100;
// The guard a ruler who abdicates leaves in the palace.
constexpr std::int64_t kPalaceGuardAfterAbdication = 20;
// Gold a new ruler is paid for each potion he carries.
constexpr std::int64_t kGoldPerPotion = 25;
std::int16_t& royalGuard(RunState& rs) { return rs.kingdom.counties[kCamelotIndex].guards; }
City& camelot(RunState& rs) { return *rs.kingdom.counties[kCamelotIndex].city; }

// The new ruler's fiefs are given up and their guards march to Camelot:
// each is left with no owner, no guard and empty coffers. Returns how many
// guards came.
std::int64_t bringGuardsHome(Kingdom& kingdom, const std::string& name) {
  std::int64_t guards = 0;
  for (int index = 0; index < kSquareCount; ++index) {
    County& county = kingdom.counties[index];
    if (index == kCamelotIndex || !county.city || !heldUnderAnyTitle(county.city->owner, name)) continue;
    county.city->owner.clear();
    if (county.guards > 0) guards += county.guards;
    county.guards = 0;
    county.city->coffers = 0;
  }
  return guards;
}

void moveTheCrown(RunState& rs, Player& from, Player& to, MonarchRef toRef) {
  from.flags &= static_cast<std::uint16_t>(~kMonarchFlag);
  to.flags |= kMonarchFlag;
  // A visit to the wizard today stays a visit, under either crown's mark.
  carryWizardVisitAcrossCrown(from);
  carryWizardVisitAcrossCrown(to);
  // A sentence does not outlive the crown: a banished monarch could never
  // sit in his own hall.
  to.flags &= static_cast<std::uint16_t>(~(kConfinedFlag | kBanishedFlag));
  rs.monarch = toRef;
  setTitles(rs);
  City& capital = camelot(rs);
  capital.owner = rs.monarchTitledName;
  capital.taxRate = kNewReignTaxRate;
}

void overthrowTheMonarch(RunState& rs) {
  if (isMonarch(rs.player)) return;  // the crown is his already
  Player& old = monarchRecord(rs);
  if (&old == &rs.player) return;  // no crowned record to take it from
  const std::string oldName = rs.monarchTitledName;
  clearScreen(rs);
  write(rs, "\n\n\n");
  setColour(rs, 14);
  writeCentred(rs, "THOU ART VICTORIOUS!");
  writeCentred(rs, oldName + " is OVERTHROWN!");

  royalGuard(rs) = 0;
  old.location = kCamelot;
  write(rs, "\n");
  moveTheCrown(rs, old, rs.player, MonarchRef::currentPlayer());
  camelot(rs).coffers = 0;
  writeCentred(rs, fill("LONG LIVE %s!", {rs.monarchTitledName}));
  write(rs, "\n");

  // The crown buys the new ruler's potions from him: paid for, they are gone.
  rs.player.purse = fitGold(std::int64_t{rs.player.purse} + kGoldPerPotion * rs.player.potions);
  rs.player.potions = 0;
  writeCentred(rs, "Thy former ruler hast escaped with purse, potions, and retinue intact!");
  write(rs, "\n");
  if (rs.player.location != kCamelot) {
    writeCentred(rs, "Thou art whisked back to Camelot for the coronation.");
    rs.player.location = kCamelot;
  }
  if (old.vault != 0) {
    writeCentred(
        rs, fill("Thou hast won %ld gold %s which", {long{old.vault}, plural(long{old.vault}, "piece", "pieces")}));
    writeCentred(rs, "the former ruler foolishly left in the vault!");
    write(rs, "\n");
    rs.player.vault = fitGold(std::int64_t{rs.player.vault} + old.vault);
    old.vault = 0;
  }

  const std::int64_t guards = bringGuardsHome(rs.kingdom, rs.player.name);
  for (County& county : rs.kingdom.counties)
    if (!county.city && county.guards == kPatrolGuards) county.guards = kKnightsLeftAtPatrol;
  if (guards > 0) {
    writeCentred(rs, "Thy guards abandon their former cities and rally in defense of Camelot.");
    royalGuard(rs) = fitCount<std::int16_t>(guards);
  }

  // The placeholder King was never a caller: he leaves the roll unwritten to.
  if (oldName == "King " + std::string(kPlaceholderMonarchName)) {
    for (auto entry = rs.players.begin(); entry != rs.players.end(); ++entry) {
      if (entry->name != kPlaceholderMonarchName) continue;
      rs.players.erase(entry);
      break;
    }
  } else {
    postMessage(rs, {oldName,
                     rs.today,
                     {"Your Grace, thou wast overthrown!", "But thou hast managed to escape with",
                      "thy purse and thy potions and thy", "retinue.  The new ruler's name is"},
                     rs.monarchTitledName});
  }
  recordCoronation(rs);
  postMessage(rs, {std::string(kPublicNotice),
                   rs.today,
                   {fill("%s is ousted", {nameAfterTitle(oldName)}), fill("VIVA %s", {rs.monarchTitledName}),
                    "All court cases pending, fines and other", "punishments have been forgiven!"},
                   "The Town Crier"});
  pardon(rs);
  pressAKey(rs);
  guardOrders(rs);
}

void postAbdicationNotices(RunState& rs) {
  const std::string former = titledName(rs.player);
  write(rs, "The following message hast been posted:\n");
  postMessage(rs, {rs.monarchTitledName,
                   rs.today,
                   {"I have abdicated my throne to thee!", "Thy guards have marched from thy former",
                    "cities to serve thee in Camelot.  Be", "thou a just and wise ruler."},
                   former});
  const Message notice{std::string(kPublicNotice),
                       rs.today,
                       {"I have abdicated my throne!  Thy ruler", fill("is %s.", {rs.monarchTitledName}),
                        fill("LONG LIVE the new %s!", {rs.monarchTitleWord}), "All crimes and fines are pardoned!"},
                       former};
  postMessage(rs, notice);
  showLetter(rs, notice);
  write(rs, "\n");
  pressAKey(rs);
}

void abdicate(RunState& rs, std::size_t successor) {
  if (successor >= rs.players.size()) return;
  Player& heir = rs.players[successor];
  Player& former = rs.player;
  moveTheCrown(rs, former, heir, MonarchRef::tableEntry(successor));
  heir.lastDate = rs.today;

  former.retinue = 20;
  former.purse = 200;
  former.vault = 100;
  former.potions = 0;
  former.joustsToday = 0;
  former.joustLosses = 0;
  former.movesUsed = 0;

  heir.location = kCamelot;
  heir.joustsToday = 0;
  heir.movesUsed = 0;

  const std::int64_t guards = bringGuardsHome(rs.kingdom, heir.name);
  royalGuard(rs) = fitCount<std::int16_t>(kPalaceGuardAfterAbdication + guards);
  for (County& county : rs.kingdom.counties) {
    if (county.guards != kPatrolGuards) continue;
    county.guards = 0;
    former.retinue = fitCount<std::uint16_t>(std::int64_t{former.retinue} + kKnightsBackFromPatrol);
  }

  postAbdicationNotices(rs);
  recordCoronation(rs);
  pardon(rs);
}

}  // namespace

void crownNewRuler(RunState& rs, const Succession& how) {
  if (std::holds_alternative<Abdicated>(how)) {
    abdicate(rs, std::get<Abdicated>(how).successor);
  } else {
    overthrowTheMonarch(rs);
  }
}

}  // namespace bm2
