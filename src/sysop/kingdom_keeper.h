#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/file_layer.h"
#include "state/game_data.h"
#include "state/thug_contract.h"

namespace bm2 {

// Whether `dir`/bm2 holds a kingdom (its roll is there); said on `err` when
// it does not, so that a mistyped folder is never answered as an empty
// kingdom.
bool kingdomInstalled(const std::filesystem::path& dir, std::ostream& err);

// The bytes of one of the kingdom's files, for a command that shows it: none
// when the file is missing (nothing was ever written to it), nothing when it
// is there and cannot be read (and said so on `err`).
std::optional<std::vector<std::uint8_t>> kingdomFileBytes(const std::filesystem::path& file, std::ostream& err);

// The sysop's hold on the kingdom in `dir`/bm2 while a command reads or
// changes it; refusals and failures are said on `err`. The kingdom is read
// by the door's own decoders as the last departure left it: its last record
// is the current player, every other the players table, so that the roll
// in file order is everyNoble(data()).
class KingdomKeeper {
 public:
  KingdomKeeper(const std::filesystem::path& dir, std::ostream& err) : bm2_(dir / "bm2"), err_(err) {}

  // Holds the kingdom and reads it; false (and said why) when a run holds it
  // or its files cannot be read.
  bool open();
  // Reads it without holding it, for a command that only reads and may run
  // while a caller plays: each file is whole, old or new, as every save
  // replaces it in one step.
  bool read();

  GameData& data() { return data_; }
  std::vector<ThugContract> contracts();

  // The noble a sysop means by `name` (see findNoble), or nullptr, having
  // said why.
  Player* find(std::string_view name);

  // Writes both files back together as a departure does: after a crash at
  // any instant the kingdom is the old one or the new one, never a noble
  // gone with his cities still held in his name. The old files stay as the
  // backups.
  bool save();

 private:
  PosixFileLayer files_;
  std::filesystem::path bm2_;
  std::ostream& err_;
  GameData data_;
};

}  // namespace bm2
