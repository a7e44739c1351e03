/*
 * Reads both files before decoding either, then fills the kingdom step by step and stops at the
 * first problem that prevents it. Warnings and decoder errors are stored before each such stop, so
 * the caller still gets them.
 */
#include "state/kingdom_files.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace bm2 {

KingdomFiles readKingdomFiles(FileLayer& files, const std::filesystem::path& bm2Dir) {
  KingdomFiles read;
  const std::optional<std::vector<std::uint8_t>> users = files.read(bm2Dir / "users.bml");
  if (!users) {
    read.problem = KingdomFiles::Problem::kUsersUnreadable;
    return read;
  }
  const std::optional<std::vector<std::uint8_t>> counties = files.read(bm2Dir / "counties.bml");
  if (!counties) {
    read.problem = KingdomFiles::Problem::kCountiesUnreadable;
    return read;
  }
  UsersFileLoad roll = decodeUsersFileAsLeft(*users);
  read.warnings = std::move(roll.warnings);
  read.usersError = roll.error;
  // A users error alone does not end the reading; only a roll without a current player does.
  if (!takeRoll(read.data, std::move(roll.roll))) {
    read.problem = KingdomFiles::Problem::kEmptyRoll;
    return read;
  }
  CountiesFileLoad realm = decodeCountiesFile(*counties);
  for (std::string& warning : realm.warnings) read.warnings.push_back(std::move(warning));
  read.countiesError = realm.error;
  if (realm.error != CountiesFileError::kNone) {
    read.problem = KingdomFiles::Problem::kRealmDamaged;
    return read;
  }
  // Reached only with an undamaged realm; after any earlier return the kingdom is still the blank
  // one.
  read.data.kingdom = std::move(realm.kingdom);
  return read;
}

}  // namespace bm2
