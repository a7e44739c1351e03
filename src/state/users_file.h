#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/player.h"

namespace bm2 {

// The roll holds at most this many nobles, the caller included.
inline constexpr std::size_t kMaxPlayers = 55;

// Which record wears the crown.
struct MonarchRef {
  enum class Holder : std::uint8_t { kNobody, kCurrentPlayer, kTable };
  Holder holder = Holder::kNobody;
  std::size_t index = 0;  // the players-table entry, when holder is kTable

  static MonarchRef currentPlayer() { return {Holder::kCurrentPlayer, 0}; }
  static MonarchRef tableEntry(std::size_t entry) { return {Holder::kTable, entry}; }
  friend bool operator==(const MonarchRef&, const MonarchRef&) = default;
};

// Every noble of the kingdom for one run: the caller's own record, everyone
// else in users-file order, and who is monarch.
struct Roll {
  std::optional<Player> current;  // absent until a newcomer is enrolled
  std::vector<Player> table;
  MonarchRef monarch;

  // Nobles in the roll, the caller included once he has a record.
  std::size_t playerCount() const { return table.size() + (current ? 1 : 0); }
  // True when no newcomer can be enrolled.
  bool full() const { return playerCount() >= kMaxPlayers; }
  // The monarch's record, or nullptr when the reference names none.
  Player* monarchRecord();
  const Player* monarchRecord() const;
};

enum class UsersFileError {
  kNone,
  kNoMonarch,       // no record bears the monarch flag
  kTooManyPlayers,  // more records than the roll holds; saving would lose some
};

struct UsersFileLoad {
  UsersFileError error = UsersFileError::kNone;
  Roll roll;
  // Repairs made while reading, one line each for the sysop log.
  std::vector<std::string> warnings;
};

// Reads the users file's bytes for the caller named `callerName` (as the drop
// file gives it). His record, matched exactly on the fitted name, becomes the
// current player; every other record goes to the table in file order. When
// several records bear his name the last is his and the earlier ones stay in
// the table, so saving loses nothing and he finds the same record next time.
// A record cut short at the end is ignored. The roll is filled even when an
// error is reported.
UsersFileLoad decodeUsersFile(std::span<const std::uint8_t> bytes, std::string_view callerName);

// Reads the users file's bytes as the last departure left them, for a reader
// with no caller: the last record, which the departure writes for the noble
// who played, is the current player and every other record the table. A file
// without a whole record leaves the roll empty.
UsersFileLoad decodeUsersFileAsLeft(std::span<const std::uint8_t> bytes);

// The users file's bytes for the departure: the table in order, then the
// current player, who thus always comes last.
std::vector<std::uint8_t> encodeUsersFile(const Roll& roll);

}  // namespace bm2
