/*
 * Reads and checks a count of goods to buy, leaving the caller to hand over the goods and take the
 * gold.
 */
#include "market/shop_purchase.h"

#include "door/input.h"
#include "door/terminal.h"
#include "text/text_utils.h"

namespace bm2 {

namespace {
// Knights and potions are kept in 16-bit counts on the roll.
constexpr int kMostHeld = UINT16_MAX;
}  // namespace

std::optional<std::int16_t> readPurchase(RunState& rs, int price, int held, std::string_view tooMany,
                                         bool pauseOnRefusal) {
  const auto wanted = static_cast<std::int16_t>(leadingNumber(readLine(rs, 4)));
  write(rs, "\n");
  if (wanted < 0) {
    jokeRebuke(rs);
    return std::nullopt;
  }
  // Four characters give at most 9999, so at a price of 50 the cost tops out at 499950, well
  // within 32 bits. Zero passes as a purchase of nothing.
  if (std::int32_t{wanted} * price > rs.player.purse) {
    cheatRebuke(rs);
    if (pauseOnRefusal) pressAKey(rs);
    return std::nullopt;
  }
  if (held + wanted > kMostHeld) {
    write(rs, tooMany);
    if (pauseOnRefusal) pressAKey(rs);
    return std::nullopt;
  }
  return wanted;
}

}  // namespace bm2
