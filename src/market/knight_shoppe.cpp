/*
 * Sells knights to a player and buys them back, at prices set by the counter he stands at.
 * knightShoppe picks the price table and the offer, then hands over to hireKnights or sellKnights,
 * which move knights and gold directly on the player's record. A subject may do either, a monarch
 * may only hire. Sales in Camelot also swell that county's guards, are capped by the crown's
 * total, and may end in a public notice through proclaimSale.
 */
#include <cstdint>
#include <optional>
#include <string>

#include "market/shop_purchase.h"
#include "market/shops.h"
#include "door/input.h"
#include "door/terminal.h"
#include "state/counts.h"
#include "text/text_utils.h"
#include "messages/pigeons.h"
#include "state/roll.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// What a knight costs and fetches at each counter of the shoppe, in gold:
// the prices its texts tell are these.
struct KnightPrices {
  int subjectHires;  // a subject hires a knight for this
  int monarchHires;  // and the monarch for this
  int buysBack;      // what the counter pays for a knight of the retinue
};
constexpr KnightPrices kCamelotCounter{20, 50, 10};  // the crown buys the knights sold here
// Subject and monarch pay the same here. A knight hired in Camelot for 20 fetches 25, but one
// hired here for 35 loses 10 when sold back.
constexpr KnightPrices kBlackMarketCounter{35, 35, 25};
// A knight's wages, as the counter tells them.
constexpr int kWagesADay = 10;
// The notice of a great sale spells the crown's price out.
static_assert(kCamelotCounter.buysBack == 10, "the sale's notice says \"ten gold coins apiece\"");

const KnightPrices& pricesAt(bool blackMarket) { return blackMarket ? kBlackMarketCounter : kCamelotCounter; }
// The crown stops buying at this many knights of its own, and never holds
// more than the ceiling.
constexpr int kCrownBuysBelow = 2000;
constexpr int kCrownCeiling = 2150;
// A sale this large is proclaimed to the kingdom.
constexpr int kProclaimedSale = 20;

// The crown's strength is the monarch's own retinue plus Camelot's guards, so 1500 in the one and
// 400 in the other make 1900. A missing county counts as no guards.
int crownsKnights(RunState& rs) {
  const County* camelot = countyAt(rs.kingdom, kCamelot);
  return monarchRecord(rs).retinue + (camelot ? camelot->guards : 0);
}

void hireKnights(RunState& rs, bool blackMarket) {
  const KnightPrices& prices = pricesAt(blackMarket);
  const int price = isMonarch(rs.player) ? prices.monarchHires : prices.subjectHires;
  // Whole knights only: a purse of 90 at 20 each gives 4. Zero means he cannot afford even one,
  // and he is turned away before being asked.
  const std::int32_t most = rs.player.purse / price;
  write(rs, "\n");
  if (most <= 0) {
    cheatRebuke(rs);
    pressAKey(rs);
    return;
  }
  writeFormatted(rs, "How many knights wouldst thou hire?  (Max=%d)   ", {most});
  const std::optional<std::int16_t> wanted =
      readPurchase(rs, price, rs.player.retinue, "No lord in all the realm can feed so great a host!\n", true);
  if (!wanted) return;
  // readPurchase has already ruled out a negative count, a cost above the purse and a retinue
  // beyond 16 bits, so this sum cannot wrap and the payment below cannot take the purse under
  // zero.
  rs.player.retinue = static_cast<std::uint16_t>(rs.player.retinue + *wanted);
  rs.player.purse -= std::int32_t{*wanted} * price;
  write(rs, "\n");
  writeFormatted(rs, "Thou hast %u %s attending thee\n",
                 {unsigned{rs.player.retinue}, rs.player.retinue <= 1 ? "knight" : "knights"});
  writeFormatted(rs, "and thy purse containest %ld gold %s\n",
                 {rs.player.purse, plural(rs.player.purse, "piece", "pieces")});
  pressAKey(rs);
}

// The notice of a great sale to the crown; true when it was posted.
bool proclaimSale(RunState& rs, int sold) {
  Message notice;
  notice.to = std::string(kPublicNotice);
  notice.date = rs.today;
  notice.lines = {fill("There hast been a sale of %s knights", {sold}), fill("to %s", {rs.monarchTitledName}),
                  "at a price of ten gold coins apiece.", "The following noble is a regal ally:"};
  notice.from = titledName(rs.player);
  // Posted before it is shown, so the player is not told that a notice is up when posting failed.
  if (!postMessage(rs, notice)) return false;
  write(rs, "The following message hast been posted for all to see:\n");
  showLetter(rs, notice);
  write(rs, "\n");
  return true;
}

void sellKnights(RunState& rs, bool blackMarket) {
  write(rs, "\n");
  if (!blackMarket && crownsKnights(rs) >= kCrownBuysBelow) {
    write(rs, "The king hath a surfeit of knights, he is not buying today.\n");
    write(rs, "\n");
    pressAKey(rs);
    return;
  }
  if (blackMarket) {
    write(rs, "How many knights wouldst thou sell?   ");
  } else {
    writeFormatted(rs, "How many knights wouldst thou sell to %s?   ", {rs.monarchTitledName});
  }
  // At most three characters are read, so one sale is 999 knights at the most, well within 16
  // bits.
  int sold = static_cast<std::int16_t>(leadingNumber(readLine(rs, 3)));
  write(rs, "\n");
  if (sold < 0) {
    jokeRebuke(rs);
    return;
  }
  if (sold > rs.player.retinue) {
    cheatRebuke(rs);
    pressAKey(rs);
    return;
  }
  if (!blackMarket && crownsKnights(rs) + sold > kCrownCeiling) {
    // The sale is cut down, not refused: with 1990 knights held and 500 offered, 160 are taken.
    // The crown held fewer than 2000 to get this far, so the cut figure is at least 151, and it is
    // below the offer.
    sold = kCrownCeiling - crownsKnights(rs);
    write(rs, "\n");
    write(rs, "The king already owns many knights.  He is only willing to purchase\n");
    writeFormatted(rs, "%u from thee at this time.\n", {sold});
  }
  rs.player.retinue = static_cast<std::uint16_t>(rs.player.retinue - sold);
  const std::int64_t paid = std::int64_t{sold} * pricesAt(blackMarket).buysBack;
  // Knights sold to the crown join Camelot's guards and so count in crownsKnights at the next
  // sale; those sold to the black market join no one.
  if (!blackMarket)
    if (County* camelot = countyAt(rs.kingdom, kCamelot)) camelot->guards = adjusted(camelot->guards, sold);
  // Added in 64 bits so the sum cannot overflow before fitGold turns it into purse gold.
  rs.player.purse = fitGold(std::int64_t{rs.player.purse} + paid);
  writeFormatted(rs, "Thou hast %u %s attending thee\n",
                 {unsigned{rs.player.retinue}, plural(rs.player.retinue, "knight", "knights")});
  writeFormatted(rs, "and thy purse containest %ld gold %s",
                 {rs.player.purse, plural(rs.player.purse, "piece", "pieces")});
  write(rs, "\n");
  // Judged by the number really sold, after any cut.
  if (!blackMarket && sold >= kProclaimedSale) {
    pressAKey(rs);
    proclaimSale(rs, sold);
  }
  pressAKey(rs);
}

void offerChoice(RunState& rs, std::string_view before, std::string_view key, std::string_view after) {
  setColour(rs, 9);
  write(rs, before);
  setColour(rs, 14);
  write(rs, key);
  setColour(rs, 9);
  write(rs, after);
}

}  // namespace

void knightShoppe(RunState& rs, bool blackMarket) {
  clearScreen(rs);
  setColour(rs, 12);
  writeCentred(rs, "This is the Knight Shoppe");
  writeCentred(rs, "Thy Royal Discount Mall for");
  writeCentred(rs, "Loyal and Proven Heroes!");
  write(rs, "\n");
  setColour(rs, 9);
  writeFormatted(rs, "Thou hast %u of thy knights with thee,\n", {unsigned{rs.player.retinue}});
  write(rs, "and I see from the bulge in thy purse that\n");
  writeFormatted(rs, "thou art carrying %ld %s of gold.\n",
                 {rs.player.purse, plural(rs.player.purse, "piece", "pieces")});
  write(rs, "\n");
  const KnightPrices& prices = pricesAt(blackMarket);
  // A monarch is taken straight to hiring, so sellKnights never has the crown selling to itself.
  if (isMonarch(rs.player)) {
    // The royal guard's price is told at either counter.
    writeFormatted(rs, "Royal Guards may be hired for %d gold pieces, Your Majesty.\n",
                   {kCamelotCounter.monarchHires});
    write(rs, "\n");
    pressAKey(rs);
    hireKnights(rs, blackMarket);
    return;
  }
  writeFormatted(rs, "Knights may be hired for %d gold pieces up front\n", {prices.subjectHires});
  writeFormatted(rs, "and %d gold pieces apiece per day.\n", {kWagesADay});
  if (blackMarket && rs.player.retinue > 0) {
    writeFormatted(rs, "Or we will purchase knights of thy retinue for %d\n", {prices.buysBack});
    write(rs, "gold pieces each.  What wouldst thou do today?\n");
  } else {
    write(rs, "Thy rejects may be sold into thy ruler's service\n");
    writeFormatted(rs, "for %d gold pieces.  What wouldst thou do today?\n", {kCamelotCounter.buysBack});
  }
  offerChoice(rs, "     (", "H", ")ire Knights\n");
  offerChoice(rs, "     (", "S", ")ell Knights\n");
  offerChoice(rs, " or e(", "X", ")it the Shoppe?   ");
  const char key = getHotKey(rs, "hsx");
  write(rs, "\n");
  if (key == 'h') hireKnights(rs, blackMarket);
  if (key == 's') sellKnights(rs, blackMarket);
}

}  // namespace bm2
