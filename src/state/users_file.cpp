#include "state/users_file.h"

#include "state/record_codec.h"

namespace bm2 {
namespace {

// A name fit for a log line: anything unprintable shows as '?'.
std::string printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (c < 32 || c > 126) c = '?';
  }
  return shown;
}

}  // namespace

Player* Roll::monarchRecord() {
  return const_cast<Player*>(static_cast<const Roll&>(*this).monarchRecord());
}

const Player* Roll::monarchRecord() const {
  switch (monarch.holder) {
    case MonarchRef::Holder::kCurrentPlayer:
      return current ? &*current : nullptr;
    case MonarchRef::Holder::kTable:
      return monarch.index < table.size() ? &table[monarch.index] : nullptr;
    case MonarchRef::Holder::kNobody:
      break;
  }
  return nullptr;
}

UsersFileLoad decodeUsersFile(std::span<const std::uint8_t> bytes, std::string_view callerName) {
  UsersFileLoad load;
  Roll& roll = load.roll;
  const std::string caller = fitBbsName(callerName);
  std::size_t monarchs = 0;

  RecordReader in(bytes);
  while (in.remaining() >= kPlayerRecordSize) {
    std::optional<DecodedPlayer> decoded = decodePlayer(in);
    if (!decoded) break;
    Player& player = decoded->player;
    if (decoded->badLocation) {
      load.warnings.push_back("player " + printable(player.name) + " had location " +
                              printable(*decoded->badLocation) + " read as M5");
    }

    const bool crowned = isMonarch(player);
    if (crowned) ++monarchs;
    if (player.bbsName == caller && !roll.current) {
      roll.current = std::move(player);
      if (crowned) roll.monarch = MonarchRef::currentPlayer();
      continue;
    }
    if (player.bbsName == caller) {
      load.warnings.push_back("caller " + printable(caller) + " has a second record, " +
                              printable(player.name) + ", kept as another player");
    }
    roll.table.push_back(std::move(player));
    if (crowned) roll.monarch = MonarchRef::tableEntry(roll.table.size() - 1);
  }
  if (in.remaining() > 0) {
    load.warnings.push_back("users file ends with " + std::to_string(in.remaining()) +
                            " bytes of a broken record, ignored");
  }

  if (monarchs > 1) {
    const Player* crowned = roll.monarchRecord();
    load.warnings.push_back(std::to_string(monarchs) + " records bear the monarch flag; " +
                            printable(crowned->name) + ", the last, is taken as monarch");
  }
  if (roll.playerCount() > kMaxPlayers) {
    load.error = UsersFileError::kTooManyPlayers;
  } else if (roll.monarch.holder == MonarchRef::Holder::kNobody) {
    load.error = UsersFileError::kNoMonarch;
  }
  return load;
}

std::vector<std::uint8_t> encodeUsersFile(const Roll& roll) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(roll.playerCount() * kPlayerRecordSize);
  RecordWriter out(bytes);
  for (const Player& player : roll.table) encodePlayer(out, player);
  if (roll.current) encodePlayer(out, *roll.current);
  return bytes;
}

}  // namespace bm2
