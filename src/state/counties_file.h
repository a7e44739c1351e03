#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "state/kingdom.h"

namespace bm2 {

// Bytes of one square, and of the City that follows a city square at once.
inline constexpr std::size_t kCountyRecordSize = 28;
inline constexpr std::size_t kCityRecordSize = 43;
inline constexpr std::size_t kHoardSize = 4;

enum class CountiesFileError {
  kNone,
  kShortFile,     // the bytes end inside the 260 squares
  kBadTerrain,    // a terrain code outside 0 to 5: the file is corrupt
  kNoCamelot,     // M5 is not a city, so the crown has no treasury to keep
};

struct CountiesFileLoad {
  CountiesFileError error = CountiesFileError::kNone;
  Kingdom kingdom;
  // Repairs made while reading, and what made an error, one line each for
  // the sysop log.
  std::vector<std::string> warnings;
};

// Reads the counties file's bytes: each square, its City when it is a city,
// then the dragon's hoard. Without the hoard the dragon is dead (hoard 0). A
// square that names another square as its own takes the right one.
CountiesFileLoad decodeCountiesFile(std::span<const std::uint8_t> bytes);

// The counties file's bytes for the departure. Each square is written with
// its own coord; every city square with a City (an unheld one if the square
// lost it), every other square without, so that the file always reads back.
std::vector<std::uint8_t> encodeCountiesFile(const Kingdom& kingdom);

}  // namespace bm2
