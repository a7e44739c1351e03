#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/file_layer.h"
#include "state/kingdom.h"
#include "state/player.h"
#include "state/thug_contract.h"

namespace bm2 {

// The kingdom's two files as the sysop's tool reads them: every noble in
// file order (the game's roll puts the caller apart, which a tool has no
// use for), and the realm.
struct KingdomOnDisk {
  std::vector<Player> nobles;
  std::optional<std::size_t> monarch;  // the last record that wears the crown, as the game takes it
  Kingdom kingdom;
};

// The sysop's hold on the kingdom in `dir`/bm2 while a command reads or
// changes it; refusals and failures are said on `err`.
class KingdomKeeper {
 public:
  KingdomKeeper(const std::filesystem::path& dir, std::ostream& err) : bm2_(dir / "bm2"), err_(err) {}

  // Holds the kingdom and reads it; false (and said why) when a run holds it
  // or its files cannot be read.
  bool open();

  KingdomOnDisk& onDisk() { return on_; }
  std::vector<ThugContract> contracts();

  // The noble a sysop means by `name` (see findNoble), or nothing, having
  // said why.
  std::optional<std::size_t> find(std::string_view name);

  // Writes both files back together as a departure does: after a crash at
  // any instant the kingdom is the old one or the new one, never a noble
  // gone with his cities still held in his name. The old files stay as the
  // backups.
  bool save();

 private:
  PosixFileLayer files_;
  std::filesystem::path bm2_;
  std::ostream& err_;
  KingdomOnDisk on_;
};

}  // namespace bm2
