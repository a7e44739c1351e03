/*
 * Trades potions for gold in either direction. sorceress works out the price and what the purse
 * can buy, then calls buyPotions for a subject and sellPotions for a monarch or anyone at the
 * black market, so a subject there passes through both, buying first. Both change potions and
 * purse on the player's record, and a single key wait at the end serves them both.
 */
#include <cstdint>
#include <optional>

#include "market/shop_purchase.h"
#include "market/shops.h"
#include "door/input.h"
#include "door/terminal.h"
#include "state/counts.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// What a potion costs at each of her chambers, and what she pays for one:
// the price her words tell is this.
constexpr int kCamelotPotion = 25;
constexpr int kBlackMarketPotion = 35;
// Paid wherever she buys: a potion bought in Camelot for 25 breaks even, one from the black market
// at 35 loses 10.
constexpr int kMorganaPays = 25;

void buyPotions(RunState& rs, bool blackMarket, int price, std::int32_t most) {
  setColour(rs, 12);
  writeCentred(rs, "Thou art in the Chambers of the Sorceress");
  write(rs, "\n");
  setColour(rs, 9);
  if (!(rs.player.flags & kExpertModeFlag)) showSection(rs, Library::Main, "MORGANA", false);
  // At the black market a player too poor for one potion who still holds some is spared this
  // dismissal, because sellPotions comes next for him.
  if (most <= 0 && (!blackMarket || rs.player.potions == 0)) {
    write(rs, "Away with thee!  My mistress hast divined that thy purse hath little weight\n");
    write(rs, "upon it!  Come back when thou wishest to do more than drool!\n");
  }
  if (most <= 0) return;
  writeFormatted(rs, "Thou hast %u %s in thy possession.\n",
                 {unsigned{rs.player.potions}, plural(rs.player.potions, "potion", "potions")});
  writeFormatted(rs, "How many more potions (Max=%d) dost thou want at %d gold\n", {most, price});
  write(rs, "pieces per potion?  My mistress predicted thou wouldst have\n");
  writeFormatted(rs, "%ld gold %s with thee this visit.  ",
                 {rs.player.purse, plural(rs.player.purse, "piece", "pieces")});
  // Passes false, as sorceress itself waits for a key at the end. A refusal leaves only this
  // method, so at the black market the selling still follows.
  const std::optional<std::int16_t> wanted =
      readPurchase(rs, price, rs.player.potions, "Thy saddlebags cannot hold so many potions!\n", false);
  if (!wanted) return;
  rs.player.potions = static_cast<std::uint16_t>(rs.player.potions + *wanted);
  setColour(rs, 3);
  writeFormatted(rs, "Thou hast %u %s in thy possession.\n",
                 {unsigned{rs.player.potions}, plural(rs.player.potions, "potion", "potions")});
  rs.player.purse -= std::int32_t{*wanted} * price;
}

void sellPotions(RunState& rs) {
  setColour(rs, 9);
  writeFormatted(rs, "\n\n\n\"Ah, my %s,\" sayest Morgan la Fey, \"my magic hast told me that\n", {rs.titleWord});
  write(rs, "thou wouldst arrive this day.  Mayhaps thou wouldst permit me to purchase\n");
  writeFormatted(rs, "some potions, if thou hast more than thou shouldst need?  How many of thy %u\n",
                 {unsigned{rs.player.potions}});
  writeFormatted(rs, "%s woulds't thou permit me to purchase at %d gold pieces each?\"  ",
                 {plural(rs.player.potions, "potion", "potions"), kMorganaPays});
  const auto sold = static_cast<std::int16_t>(leadingNumber(readLine(rs, 4)));
  write(rs, "\n");
  setColour(rs, 11);
  if (sold < 0) {
    jokeRebuke(rs);
    cheatRebuke(rs);
    return;
  }
  // Together with the check above this keeps the count between zero and what he holds, so the
  // subtraction cannot wrap. Zero is accepted and changes nothing.
  if (sold > rs.player.potions) {
    cheatRebuke(rs);
    return;
  }
  rs.player.potions = static_cast<std::uint16_t>(rs.player.potions - sold);
  writeFormatted(rs, "\"Thou hast %u %s in thy possession.\n",
                 {unsigned{rs.player.potions}, plural(rs.player.potions, "potion", "potions")});
  rs.player.purse = fitGold(std::int64_t{rs.player.purse} + std::int64_t{sold} * kMorganaPays);
  writeFormatted(rs, "Thy purse containest %ld %s of gold.\nFare thee well!\"\n",
                 {rs.player.purse, plural(rs.player.purse, "piece", "pieces")});
  setColour(rs, 9);
  write(rs, "Morgana dissipates into a fine, sparkling mist, which soon vanishes.\n");
  setColour(rs, 15);
}

}  // namespace

void sorceress(RunState& rs, bool blackMarket) {
  const int price = blackMarket ? kBlackMarketPotion : kCamelotPotion;
  // Whole potions only: 80 gold buys 3 at 25, or 2 at 35.
  const std::int32_t most = rs.player.purse / price;
  clearScreen(rs);
  if (!isMonarch(rs.player)) buyPotions(rs, blackMarket, price, most);
  if (blackMarket || isMonarch(rs.player)) sellPotions(rs);
  pressAKey(rs);
}

}  // namespace bm2
