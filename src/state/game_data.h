#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/kingdom.h"
#include "state/player.h"
#include "state/thug_contract.h"
#include "state/users_file.h"

namespace bm2 {

// The kingdom itself, apart from any call: the caller's noble, everyone else
// on the roll, who wears the crown, the realm, and the thugs found hired
// against the caller at his arrival. A call holds one in its RunState; the
// sysop's tool reads one from the files. The rules that read or change only
// the kingdom take this, never the call.
struct GameData {
  Player player;
  std::vector<Player> players;  // everyone else on the roll, in file order
  MonarchRef monarch;           // the current player or an entry of the table
  Kingdom kingdom;

  // Thugs hired against the current player, as found at arrival: whether a
  // contract was found, and the contract (strength -1 once it has struck).
  bool contractFound = false;
  ThugContract currentContract;
};

// Puts a roll read from the users file into the kingdom: the current player,
// the table and the crown. True when the roll held the caller's record (a
// newcomer's leaves the current player as it was).
bool takeRoll(GameData& data, Roll roll);

// The users file as the departure writes it: the table in order, then the
// current player.
std::vector<std::uint8_t> usersFileBytes(const GameData& data);

// The record that bears the crown: the current player or an entry of the table.
Player& monarchRecord(GameData& data);
const Player& monarchRecord(const GameData& data);

// The record that wears the crown, or nullptr when the roll names none.
const Player* crownedRecord(const GameData& data);

// Everyone on the roll, the current player included.
std::size_t playerCount(const GameData& data);

// Every noble in the order of the users file: the table, then the current
// player.
std::vector<Player*> everyNoble(GameData& data);
std::vector<const Player*> everyNoble(const GameData& data);

}  // namespace bm2
