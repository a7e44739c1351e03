#include "state/roll.h"

#include <string>

namespace bm2 {

std::vector<std::uint8_t> usersFileBytes(const RunState& rs) {
  Roll roll;
  roll.table = rs.players;
  roll.current = rs.player;
  return encodeUsersFile(roll);
}

Player& monarchRecord(RunState& rs) {
  if (rs.monarch.holder == MonarchRef::Holder::kTable && rs.monarch.index < rs.players.size())
    return rs.players[rs.monarch.index];
  return rs.player;
}

std::size_t playerCount(const RunState& rs) { return rs.players.size() + 1; }

void setTitles(RunState& rs) {
  rs.titleWord = std::string(titleWord(rs.player));
  const Player& monarch = monarchRecord(rs);
  rs.monarchTitleWord = (monarch.flags & kMaleFlag) ? "King" : "Queen";
  rs.monarchTitledName = rs.monarchTitleWord + " " + monarch.name;
}

}  // namespace bm2
