/*
 * Dates the court's records and finds nobles by titled name, scanning rs.players in order, so the
 * first match wins and the pointer aims into that list.
 */
#include "justice/court_parties.h"

#include "text/dates.h"
#include "text/text_utils.h"

namespace bm2 {

std::int16_t courtDay(const RunState& rs) { return static_cast<std::int16_t>(dayNumber(rs.today)); }

Player* nobleNamed(RunState& rs, std::string_view titled) {
  for (Player& other : rs.players)
    if (equalsIgnoringCase(titledName(other), titled)) return &other;
  return nullptr;
}

Player* nobleNamedExactly(RunState& rs, std::string_view titled) {
  for (Player& other : rs.players)
    if (titledName(other) == titled) return &other;
  return nullptr;
}

}  // namespace bm2
