/*
 * Asks the monarch for a tax rate until the answer lies between 0 and 50, then stores it on
 * Camelot's own city record, where payTaxman reads it back as the percent to levy.
 */
#include "camelot/treasury.h"
#include "door/input.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"

namespace bm2 {
namespace {

constexpr long kHighestRate = 50;
// Below this the Regent fears for his purse.
constexpr long kLowRate = 10;

}  // namespace

void setTaxRate(RunState& rs) {
  clearScreen(rs);
  setColour(rs, 14);
  write(rs, "\n");
  long rate = 0;
  while (true) {
    write(rs, "\"Your Highness,\" saith thy Regent, \"Prithee enter the rate of taxation,\n");
    writeFormatted(rs, "between 0 and %ld percent\" ", {kHighestRate});
    rate = leadingNumber(readLine(rs, 2));
    if (rate > kHighestRate) {
      setColour(rs, 9);
      showSection(rs, Library::Second, "TOOMUCH", false);
      setColour(rs, 14);
    } else if (rate < 0) {
      setColour(rs, 9);
      write(rs, "Be serious, your highness!  We haven't enough coins to GIVE AWAY!\n\n");
      setColour(rs, 14);
    } else {
      break;
    }
  }
  // The loop ends only with a rate from 0 to 50, so the narrowing cast loses nothing. Camelot's
  // county must have a city, as the pointer is followed unchecked.
  rs.kingdom.counties[kCamelotIndex].city->taxRate = static_cast<std::int16_t>(rate);
  if (rate < kLowRate) write(rs, "Your Regent is startled, fearing his purse will never be full again.\n");
  writeFormatted(rs, "\"Very well, Your Majesty, the tax rate is now %d percent.\"\n\n", {rate});
  pressAKey(rs);
}

}  // namespace bm2
