#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_layer.h"
#include "state/counties_file.h"
#include "state/game_data.h"
#include "state/users_file.h"

namespace bm2 {

// The kingdom read from its files in bm2/ with no call under way, by the same
// decoders the door plays it with: the roll as the last departure left it
// (its last record the current player) and the realm.
struct KingdomFiles {
  enum class Problem {
    kNone,
    kUsersUnreadable,
    kCountiesUnreadable,
    kRealmDamaged,  // counties.bml cannot be read as a realm: see countiesError
    kEmptyRoll,     // users.bml holds no whole record
  };
  Problem problem = Problem::kNone;
  GameData data;
  CountiesFileError countiesError = CountiesFileError::kNone;
  // What would keep the door shut (no monarch, too many nobles); the roll is
  // read all the same.
  UsersFileError usersError = UsersFileError::kNone;
  // Repairs made while reading, one line each.
  std::vector<std::string> warnings;
};

// Reads users.bml and counties.bml from `bm2Dir`. Holds nothing: the caller
// takes the kingdom's hold first.
KingdomFiles readKingdomFiles(FileLayer& files, const std::filesystem::path& bm2Dir);

}  // namespace bm2
