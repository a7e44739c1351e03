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

namespace {

// The records in file order, with a warning for each repair and for a
// broken record at the end.
std::vector<Player> decodeRecords(std::span<const std::uint8_t> bytes, std::vector<std::string>& warnings) {
  std::vector<Player> records;
  RecordReader in(bytes);
  while (in.remaining() >= kPlayerRecordSize) {
    std::optional<DecodedPlayer> decoded = decodePlayer(in);
    if (!decoded) break;
    if (decoded->badLocation) {
      warnings.push_back("player " + printable(decoded->player.name) + " had location " +
                         printable(*decoded->badLocation) + " read as M5");
    }
    records.push_back(std::move(decoded->player));
  }
  if (in.remaining() > 0) {
    warnings.push_back("users file ends with " + std::to_string(in.remaining()) +
                       " bytes of a broken record, ignored");
  }
  return records;
}

// The roll of `records`, the one at `callerAt` played by the caller. The
// last record that wears the crown is the monarch.
UsersFileLoad makeRoll(std::vector<Player> records, std::optional<std::size_t> callerAt,
                       std::vector<std::string> warnings) {
  UsersFileLoad load;
  load.warnings = std::move(warnings);
  Roll& roll = load.roll;
  std::optional<std::size_t> monarchAt;
  std::size_t monarchs = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (isMonarch(records[i])) {
      monarchAt = i;
      ++monarchs;
    }
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i == callerAt) {
      roll.current = std::move(records[i]);
      if (i == monarchAt) roll.monarch = MonarchRef::currentPlayer();
      continue;
    }
    if (i == monarchAt) roll.monarch = MonarchRef::tableEntry(roll.table.size());
    roll.table.push_back(std::move(records[i]));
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

}  // namespace

UsersFileLoad decodeUsersFile(std::span<const std::uint8_t> bytes, std::string_view callerName) {
  std::vector<std::string> warnings;
  std::vector<Player> records = decodeRecords(bytes, warnings);
  // The caller plays the last record under his name: the departure writes
  // the record he played at the very end, so he finds that same one on every
  // call. Any earlier record under his name stays in the table, so that
  // saving loses nothing. A name stored with a blank at either end (as a
  // one-word handle once was) is still his; his record keeps the name as he
  // now comes.
  const std::string caller = fitBbsName(callerName);
  std::optional<std::size_t> callerAt;
  std::size_t callerRecords = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (fitBbsName(records[i].bbsName) != caller) continue;
    callerAt = i;
    ++callerRecords;
  }
  if (callerAt) records[*callerAt].bbsName = caller;
  if (callerRecords > 1) {
    warnings.push_back("caller " + printable(caller) + " has " + std::to_string(callerRecords) + " records; " +
                       printable(records[*callerAt].name) + ", the last, is played and the others kept");
  }
  return makeRoll(std::move(records), callerAt, std::move(warnings));
}

UsersFileLoad decodeUsersFileAsLeft(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> warnings;
  std::vector<Player> records = decodeRecords(bytes, warnings);
  std::optional<std::size_t> lastCaller;
  if (!records.empty()) lastCaller = records.size() - 1;
  return makeRoll(std::move(records), lastCaller, std::move(warnings));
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
