/*
 * Turns the counties file's bytes into a Kingdom and back. The records have no fixed offsets,
 * because a city square is followed at once by its City, so both directions walk the squares in
 * index order and must handle the same fields in the same sequence. Reading stops at the first
 * error and repairs lesser faults with a warning.
 */
#include "state/counties_file.h"

#include "state/record_codec.h"

namespace bm2 {
namespace {

constexpr std::size_t kCountyNameWidth = kMaxCountyNameLength + 1;
constexpr std::size_t kOwnerWidth = kMaxOwnerLength + 1;

// Ties the field widths to the record sizes in the header, so that changing a name length without
// the file layout fails to compile.
static_assert(kCountyNameWidth + kLocationWidth + 2 + 2 == kCountyRecordSize);
static_assert(kOwnerWidth + 2 + 2 + 2 == kCityRecordSize);

// Makes stored bytes fit for a log line. Where char is signed, bytes above 127 are negative and
// fall to the first test.
std::string printable(std::string text) {
  for (char& c : text) {
    if (c < 32 || c > 126) c = '?';
  }
  return text;
}

void encodeCity(RecordWriter& out, const City& city) {
  out.text(city.owner, kOwnerWidth);
  out.i16(city.taxRate);
  out.i16(city.coffers);
  out.u16(city.cityFlags);
}

// Does not check for a short read itself; the caller must test in.ok() before trusting the result.
City decodeCity(RecordReader& in) {
  City city;
  city.owner = in.text(kOwnerWidth);
  city.taxRate = in.i16();
  city.coffers = in.i16();
  city.cityFlags = in.u16();
  return city;
}

}  // namespace

// On an error the kingdom is only partly filled, with later squares still blank, so error has to
// be looked at first.
CountiesFileLoad decodeCountiesFile(std::span<const std::uint8_t> bytes) {
  CountiesFileLoad load;
  RecordReader in(bytes);

  for (int index = 0; index < kSquareCount; ++index) {
    County& county = load.kingdom.counties[static_cast<std::size_t>(index)];
    const Location own = Location::fromIndex(index);
    county.name = in.text(kCountyNameWidth);
    const Location stored = readLocation(in);
    const std::uint16_t code = in.u16();
    county.guards = in.i16();
    if (!in.ok()) {
      load.error = CountiesFileError::kShortFile;
      load.warnings.push_back("counties file ends inside square " + own.text());
      return load;
    }
    // An unknown terrain cannot be skipped: it leaves open whether a City follows, and so where
    // the next square begins.
    const std::optional<Terrain> terrain = terrainFromCode(code);
    if (!terrain) {
      load.error = CountiesFileError::kBadTerrain;
      load.warnings.push_back("square " + own.text() + " has terrain code " +
                              std::to_string(code));
      return load;
    }
    county.terrain = *terrain;
    // The position in the file decides the coord; the stored one is only compared, and a mismatch
    // is a warning.
    county.coord = own;
    if (stored != own) {
      load.warnings.push_back("square " + own.text() + " had coord " +
                              printable(stored.text()) + " read as " + own.text());
    }
    if (county.terrain == Terrain::kCity) {
      county.city = decodeCity(in);
      if (!in.ok()) {
        load.error = CountiesFileError::kShortFile;
        load.warnings.push_back("counties file ends inside the city at " + own.text());
        return load;
      }
    }
  }

  if (!load.kingdom.counties[kCamelotIndex].city) {
    load.error = CountiesFileError::kNoCamelot;
    load.warnings.push_back("square M5 is no city");
    return load;
  }

  // No bytes left is accepted silently, and 1 to 3 bytes give a warning; either way the hoard
  // keeps its default of 0.
  const std::size_t rest = in.remaining();
  if (rest >= kHoardSize) {
    load.kingdom.dragonHoard = in.i32();
    if (in.remaining() > 0) {
      load.warnings.push_back("counties file has " + std::to_string(in.remaining()) +
                              " bytes after the dragon's hoard, ignored");
    }
  } else if (rest > 0) {
    load.warnings.push_back("counties file ends inside the dragon's hoard; the dragon is dead");
  }
  return load;
}

// The size depends on the cities: 260 squares of 28 bytes and the hoard make 7284, plus 43 for
// each city.
std::vector<std::uint8_t> encodeCountiesFile(const Kingdom& kingdom) {
  std::vector<std::uint8_t> bytes;
  RecordWriter out(bytes);
  for (int index = 0; index < kSquareCount; ++index) {
    const County& county = kingdom.counties[static_cast<std::size_t>(index)];
    out.text(county.name, kCountyNameWidth);
    writeLocation(out, Location::fromIndex(index));
    out.u16(static_cast<std::uint16_t>(county.terrain));
    out.i16(county.guards);
    if (county.terrain == Terrain::kCity) encodeCity(out, county.city.value_or(City{}));
  }
  out.i32(kingdom.dragonHoard);
  return bytes;
}

}  // namespace bm2
