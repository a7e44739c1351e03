/*
 * Levies the crown's tax on a player leaving Camelot and moves the payment to the monarch and the
 * royal guard. Two scenes come first and shape the bill: the share of fiefs refusing tribute sets
 * a surcharge, and a draw may bring the potions into the count. payTaxman then lists the holdings,
 * works out the tax from their total and hands it to collect, which empties one kind of holding
 * before it touches the next. The listing rows go through one helper that lays them out for wide
 * or narrow screens.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "camelot/treasury.h"
#include "text/fill.h"
#include "door/line_width.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "state/counts.h"
#include "state/roll.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// One chance in this many that a noble with knights drops a potion.
constexpr int kKlutzChance = 12;
// Knights who can hide the potions from the taxman.
constexpr std::uint16_t kKnightsToHidePotions = 2;
// What the taxman counts a knight and a potion worth, as his list says.
constexpr std::int64_t kGoldPerKnight = 10;
constexpr std::int64_t kGoldPerPotion = 25;

// The noble's fiefs, and how many of them refuse the crown its tribute.
struct Fiefs {
  int held = 0;
  int refusing = 0;
};

// Ownership is a match of text: a city counts as the player's when its owner string equals his
// titled name exactly. Every refusing fief is counted in held as well, so refusing can't be larger
// than held.
Fiefs countFiefs(const RunState& rs) {
  const std::string me = titledName(rs.player);
  Fiefs fiefs;
  for (const County& county : rs.kingdom.counties) {
    if (!county.city || county.city->owner != me) continue;
    ++fiefs.held;
    if (county.city->cityFlags & kRefuseTributeFlag) ++fiefs.refusing;
  }
  return fiefs;
}

// The count's figures stand in one column: at 80 columns after a label of
// 65, on a narrow screen after the label's last line, wrapped at 31.
constexpr int kNarrowLabelRoom = 31;
constexpr std::string_view kWideRule = "                                                               ~~~~~~~~~\n";
constexpr std::string_view kNarrowRule = "                              ~~~~~~~~~\n";

// The label's trailing blanks are trimmed first, so they can't push it onto another line. After
// the wrapping, at.column tells where the last line ended: if that is 20, eleven blanks bring the
// row to 31 and the figure is set right in the next eight.
std::string narrowFigureRow(std::string label, std::string_view figure) {
  trimRight(label);
  ScreenLine at;
  std::string row = fitToWidth(at, label, kNarrowLabelRoom);
  // Without the floor of 0, a last line past column 31 would give a negative count, which turns
  // into a huge size_t.
  row.append(static_cast<std::size_t>(std::max(kNarrowLabelRoom - at.column, 0)), ' ');
  return row + fill("%8s\n", {figure});
}

// One line of the count: a label and its figure, `wideRoom` the label's
// room at 80 columns and `wideFigure` the figure's format there.
void figureRow(RunState& rs, const std::string& label, std::int64_t value, int wideRoom, std::string_view wideFigure) {
  const std::string figure = std::to_string(value);
  if (narrowLine(rs)) {
    write(rs, narrowFigureRow(label, figure));
    return;
  }
  std::string row = label;
  // The size test matters because resize would cut a label longer than its room; such a label is
  // kept whole and pushes its figure to the right.
  if (row.size() < static_cast<std::size_t>(wideRoom)) row.resize(static_cast<std::size_t>(wideRoom), ' ');
  write(rs, row + fill(wideFigure, {figure}));
}

// A label room of 65 and a figure of 6 end at column 71, the same column as the total's 64 and 7
// in payTaxman, so the wide figures line up.
void inventoryLine(RunState& rs, const std::string& label, std::int64_t value) {
  figureRow(rs, label, value, 65, "%6s\n");
}

// The percent by which the noble's tax grows for fiefs that refuse tribute.
int tributeIncrease(RunState& rs) {
  const Fiefs fiefs = countFiefs(rs);
  if (fiefs.refusing == 0) return 0;
  setColour(rs, 14);
  write(rs, "One of The Taxman's guards seems to recognize you and walks over to whisper\n");
  // A refusing fief is also a held one, so after the early return held is at least 1 and the
  // division can't be by zero. The percent is cut down: one refusing fief of three gives 33.
  const int percent = fiefs.refusing * 100 / fiefs.held;
  writeFormatted(rs, "in his ear.  \"AHA!\" The Taxman shouts, \"I hear that %d%% of thy holdings\n", {percent});
  write(rs, "doth not pay tribute!  Thine own tax is now increased by a like percent!\"\n\n");
  return percent;
}

// Whether the potions are found and counted: always with fewer than two
// knights to hide them, otherwise only when the noble drops one.
bool potionsDeclared(RunState& rs) {
  setColour(rs, 7);
  // This is true even for a noble with no potions at all; payTaxman tests the number again before
  // listing them.
  if (rs.player.retinue < kKnightsToHidePotions) return true;
  // Must come before the draw, since the dropped potion is subtracted below and an unsigned count
  // of 0 would wrap.
  if (rs.player.potions == 0) return false;
  if (rs.rng.random(kKlutzChance) != 0) {
    showSection(rs, Library::Second, "ALERTGUARDS", false);
    return false;
  }
  showSection(rs, Library::Second, "KLUTZ", false);
  setColour(rs, 11);
  write(rs, "\"At least that's one potion you won't have to declare!\" he laughs.\n\n");
  // The broken potion is gone before the inventory is made, so a noble who came with five is taxed
  // on four.
  --rs.player.potions;
  return true;
}

// Takes what is owed from the vault, the purse, the knights and the potions.
void collect(RunState& rs, std::int64_t owed, std::string_view m) {
  // What is still owed passes from stage to stage. With 200 owed, a vault of 100, a purse of 50
  // and three knights, the vault leaves 100, the purse leaves 50, the knights at 10 each leave 20,
  // and one potion settles that.
  Player& me = rs.player;
  Player& crown = monarchRecord(rs);
  std::int16_t& royalGuard = rs.kingdom.counties[kCamelotIndex].guards;

  if (me.vault >= owed) {
    writeFormatted(rs, "The tax will be deducted from thy account in the %s's vaults.\n", {m});
    me.vault = fitGold(me.vault - owed);
    crown.vault = fitGold(std::int64_t{crown.vault} + owed);
    owed = 0;
  } else {
    writeFormatted(rs, "You haven't enough money in the %s's vault to pay thy taxes.\n", {m});
    // A balance below zero counts as nothing taken; otherwise it would raise the debt and lower
    // the crown's vault.
    const std::int64_t taken = std::max<std::int32_t>(me.vault, 0);
    owed -= taken;
    crown.vault = fitGold(std::int64_t{crown.vault} + taken);
    me.vault = 0;
  }

  // When the vault has paid everything, owed is 0, and with a purse not below zero neither branch
  // runs. The knights' stage below is passed over in the same way.
  if (me.purse < owed) {
    write(rs, "There is not enough cash in thy purse to pay what thou still owest!\n");
    writeFormatted(rs, "So we must impress some of your knights into the service of the %s!\n", {m});
    const std::int64_t taken = std::max<std::int32_t>(me.purse, 0);
    owed -= taken;
    crown.purse = fitGold(std::int64_t{crown.purse} + taken);
    me.purse = 0;
  } else if (owed != 0) {
    // Reached only with something still owed, which means the vault was emptied above; the message
    // about having no money in the vault depends on that.
    me.purse = fitGold(me.purse - owed);
    writeFormatted(rs, "Thou hast now no money in the vault, and %ld gold %s in thy purse.\n",
                   {long{me.purse}, plural(long{me.purse}, "piece", "pieces")});
    crown.purse = fitGold(std::int64_t{crown.purse} + owed);
    owed = 0;
  }

  if (me.retinue * kGoldPerKnight < owed) {
    write(rs, "Thou hast not enough knights in thy retinue to pay what thou still owest!\n");
    write(rs, "So we must confiscate some of thy potions as well!\n");
    owed -= me.retinue * kGoldPerKnight;
    // Knights join the guards of Camelot's county, not the monarch's retinue, while gold and
    // potions go to the monarch's own record.
    royalGuard = fitCount<std::int16_t>(std::int64_t{royalGuard} + me.retinue);
    me.retinue = 0;
  } else if (owed != 0) {
    // Rounded up to whole knights with no change given: 41 gold owed takes five. The test above
    // has shown that the retinue covers the debt, so rounding up can't ask for more knights than
    // there are.
    const std::int64_t knights = (owed + kGoldPerKnight - 1) / kGoldPerKnight;
    me.retinue = fitCount<std::uint16_t>(me.retinue - knights);
    royalGuard = fitCount<std::int16_t>(royalGuard + knights);
    owed = 0;
    writeFormatted(rs, "Thou hast now no money, and %d %s in thy retinue.\n",
                   {unsigned{me.retinue}, plural(me.retinue, "knight", "knights")});
  }

  if (owed != 0) {
    // Also rounded up, so a debt of 20 costs a whole potion. With a rate of at most 50 and a
    // surcharge of at most 100 percent, the tax can't exceed the counted total; potions that were
    // not declared are then not reached, and declared ones are enough.
    const std::int64_t potions = (owed + kGoldPerPotion - 1) / kGoldPerPotion;
    me.potions = fitCount<std::uint16_t>(me.potions - potions);
    crown.potions = fitCount<std::uint16_t>(crown.potions + potions);
    writeFormatted(rs, "Thou now hast no money, no retinue, and %d %s.\n",
                   {unsigned{me.potions}, plural(me.potions, "potion", "potions")});
  }
}

}  // namespace

// Camelot's county must have a city, since the rate is read through its pointer without a test.
void payTaxman(RunState& rs) {
  const std::string& m = rs.monarchTitleWord;
  const int rate = rs.kingdom.counties[kCamelotIndex].city->taxRate;
  setColour(rs, 10);
  write(rs, "As you attempt to leave Camelot, you are accosted by a platoon of the\n");
  writeFormatted(rs, "%s's guard led by a ruthless scoundrel known only as The Taxman, who saith\n", {m});
  setColour(rs, 11);
  write(rs, "\"Camelot is pleased to offer you its hospitality, but now you must assist in\n");
  writeFormatted(rs, "paying for its maintenance and protection.  The %s hath set a tax rate of\n", {m});
  writeFormatted(rs, "%d%%, so let us now make an inventory of thy holdings.\"\n\n", {rate});

  const int increase = tributeIncrease(rs);
  // Has to run before the count below, because it may take a potion away from the player.
  const bool declared = potionsDeclared(rs);

  Player& me = rs.player;
  setColour(rs, 14);
  // The vault is halved in whole gold, so 1001 counts as 500. The vault's row prints the same
  // halved figure, which keeps the column in step with the total. The 64-bit terms keep large
  // holdings from overflowing the sum.
  std::int64_t total = me.vault / 2 + std::int64_t{me.purse} + me.retinue * kGoldPerKnight;
  write(rs, "Thou hast the following wealth:\n");
  inventoryLine(
      rs,
      fill("In the vault, %ld gold %s taxed at half rate make ", {long{me.vault}, plural(me.vault, "piece", "pieces")}),
      me.vault / 2);
  // Potions that were not found are left out of both the list and the total, so the player sees no
  // row for them.
  if (declared && me.potions > 0) {
    inventoryLine(rs, fill("Thy potions number %u and at %ld GPs each have worth of ", {unsigned{me.potions}, kGoldPerPotion}),
                  me.potions * kGoldPerPotion);
    total += me.potions * kGoldPerPotion;
  }
  inventoryLine(rs,
                fill("Thy retinue of %u %s measured at %ld GPs each is worth ",
                     {unsigned{me.retinue}, plural(me.retinue, "knight", "knights"), kGoldPerKnight}),
                me.retinue * kGoldPerKnight);
  inventoryLine(rs, "The contents of thy purse amount to", me.purse);
  write(rs, narrowLine(rs) ? kNarrowRule : kWideRule);

  // Multiplying before dividing keeps the precision, and the fraction is dropped: a total of 1234
  // at 15 percent gives 185, and a total of 9 at 10 percent gives nothing.
  std::int64_t tax = total * rate / 100;
  // The label names the tax, but the figure in the column is the total it is based on.
  figureRow(rs,
            fill("Thy tax is %ld gold %s, based on a total of          ",
                 {static_cast<long long>(tax), plural(tax, "piece", "pieces")}),
            total, 64, "%7s\n\n");
  // The wide format ends in two line ends and the narrow row in one, so the blank line is added
  // here.
  if (narrowLine(rs)) write(rs, "\n");
  if (increase != 0 && tax != 0) {
    setColour(rs, 12);
    // The surcharge is a percent of the tax, not points added to the rate: 185 raised by 33
    // percent becomes 246.
    tax = tax * (increase + 100) / 100;
    writeFormatted(rs, "Increased by %d%%, that cometh to %ld gold %s!\n",
                   {increase, static_cast<long long>(tax), plural(static_cast<long long>(tax), "piece", "pieces")});
    setColour(rs, 15);
  }
  // Called for a tax of 0 too; a vault not below zero then gets the deduction message and no gold
  // moves.
  collect(rs, tax, m);
  write(rs, "Have a pleasant journey!\n\n");
  pressAKey(rs);
}

}  // namespace bm2
