/*
 * Carries nobles between the users file's roll and the kingdom in play, where the current player
 * stands apart from the table of everyone else. The crown is kept as a reference and resolved to a
 * record on each request. Lists of nobles put the table first and the current player last.
 */
#include "state/game_data.h"

#include <utility>

namespace bm2 {

bool takeRoll(GameData& data, Roll roll) {
  data.players = std::move(roll.table);
  data.monarch = roll.monarch;
  // Table and crown are already replaced here, so false does not mean the kingdom is unchanged.
  if (!roll.current) return false;
  data.player = std::move(*roll.current);
  return true;
}

std::vector<std::uint8_t> usersFileBytes(const GameData& data) {
  Roll roll;
  roll.table = data.players;
  roll.current = data.player;
  return encodeUsersFile(roll);
}

Player& monarchRecord(GameData& data) {
  return const_cast<Player&>(monarchRecord(std::as_const(data)));
}

const Player& monarchRecord(const GameData& data) {
  if (data.monarch.holder == MonarchRef::Holder::kTable && data.monarch.index < data.players.size())
    return data.players[data.monarch.index];
  return data.player;
}

const Player* crownedRecord(const GameData& data) {
  // monarchRecord falls back on the current player when nobody is crowned, so the holder is tested
  // first.
  return data.monarch.holder == MonarchRef::Holder::kNobody ? nullptr : &monarchRecord(data);
}

std::size_t playerCount(const GameData& data) { return data.players.size() + 1; }

// The pointers lead into `data` itself, so adding to or removing from players can leave them
// dangling.
std::vector<Player*> everyNoble(GameData& data) {
  std::vector<Player*> nobles;
  nobles.reserve(data.players.size() + 1);
  for (Player& other : data.players) nobles.push_back(&other);
  nobles.push_back(&data.player);
  return nobles;
}

std::vector<const Player*> everyNoble(const GameData& data) {
  std::vector<const Player*> nobles;
  nobles.reserve(data.players.size() + 1);
  for (const Player& other : data.players) nobles.push_back(&other);
  nobles.push_back(&data.player);
  return nobles;
}

}  // namespace bm2
