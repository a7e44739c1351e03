/*
 * Turns the text of kingdom.map into a Kingdom, one county for each data line. parseKingdomMap()
 * feeds the lines in file order to a MapReader and then calls finish() once, which looks for
 * squares that never came and moves the results out. Two things are tracked apart: expected_
 * follows the order of the lines, seen_ and squares_ the coverage of the map. A faulty line adds
 * its problems and reading goes on with the next.
 */
#include "sysop/map_source.h"

#include <algorithm>

#include "sysop/source_text.h"

namespace bm2 {
namespace {

constexpr std::size_t kSquareFields = 4;
constexpr std::size_t kCityFields = 8;
constexpr std::uint16_t kKnownCityFlags = kTributeTakenFlag | kLeadersSparedFlag | kRefuseTributeFlag;

// The letter's position in kTerrainLetters is taken as the enum's value, so the two must keep the
// same order.
std::optional<Terrain> terrainFromLetter(std::string_view letter) {
  if (letter.size() != 1) return std::nullopt;
  const auto* found = std::find(kTerrainLetters.begin(), kTerrainLetters.end(), letter.front());
  if (found == kTerrainLetters.end()) return std::nullopt;
  return static_cast<Terrain>(found - kTerrainLetters.begin());
}

class MapReader {
 public:
  explicit MapReader(std::string_view fileName) : fileName_(fileName) {}

  void read(const SourceLine& line) {
    line_ = line.number;
    const std::vector<std::string_view> fields = splitFields(line.text);
    // Relies on splitFields() giving at least one field for a data line.
    const std::optional<Location> square = Location::parse(fields[0]);
    if (!square || square->index() < 0) {
      problem("square " + quoted(fields[0]) + " is not a square A0 to Z9");
      // The unreadable line is taken to stand where the expected square belonged. If the second
      // line is garbled, expected_ still moves from 1 to 2 and A2 on the third line raises no
      // order problem, though finish() will count A1 as missing.
      ++expected_;
      return;
    }
    // Past the last square nothing more is read, not even a square that would fill an earlier gap.
    if (expected_ >= kSquareCount) {
      problem("square " + square->text() + " comes after Z9");
      return;
    }
    const int index = square->index();
    // With A2 left out, A3 has index 3 where 2 was expected and is reported; expected_ then
    // becomes 4, so A4 fits again.
    if (index != expected_) {
      problem("square " + square->text() + " where " + Location::fromIndex(expected_).text() +
              " was expected; the squares run A0, A1 ... A9, B0 ... Z9");
    }
    expected_ = index + 1;
    const auto at = static_cast<std::size_t>(index);
    // A square named twice counts once, so squares_ can be compared with kSquareCount. The later
    // line is still read over the earlier one.
    if (!seen_[at]) ++squares_;
    seen_[at] = true;
    readSquare(kingdom_.counties[at], fields);
  }

  MapSource finish() {
    line_ = 0;
    if (squares_ < kSquareCount) {
      std::string missing;
      for (int index = 0; index < kSquareCount; ++index) {
        if (!seen_[static_cast<std::size_t>(index)]) {
          missing = Location::fromIndex(index).text();
          break;
        }
      }
      problem("the map has " + std::to_string(squares_) + " of the 260 squares; " + missing +
              " is the first one missing");
    }
    return {std::move(kingdom_), std::move(problems_)};
  }

 private:
  // Faults of shape end the line at once; once the number of fields is right, the faults in the
  // values are all gathered. The two most likely slips, city fields on plain land and a city
  // without them, get messages of their own before the general count.
  void readSquare(County& county, const std::vector<std::string_view>& fields) {
    if (fields.size() < 2) {
      problem("expected SQ | T | GUARDS | NAME");
      return;
    }
    const std::optional<Terrain> terrain = terrainFromLetter(fields[1]);
    if (!terrain) {
      problem("unknown terrain " + quoted(fields[1]) + "; it must be one of c d s f p m");
      return;
    }
    county.terrain = *terrain;
    const bool city = *terrain == Terrain::kCity;
    if (!city && fields.size() == kCityFields) {
      problem("city fields on a square of terrain " + std::string(fields[1]) +
              "; only a city (c) has OWNER | RATE | COFFERS | FLAGS");
      return;
    }
    if (city && fields.size() == kSquareFields) {
      problem("the city " + quoted(fields[3]) + " lacks OWNER | RATE | COFFERS | FLAGS");
      return;
    }
    // Catches the remaining counts, such as a city with 6 fields, and is what makes the indexes up
    // to 3, or 7 for a city, valid below.
    if (fields.size() != (city ? kCityFields : kSquareFields)) {
      problem(std::to_string(fields.size()) + " fields where " +
              (city ? "a city has 8: SQ | c | GUARDS | NAME | OWNER | RATE | COFFERS | FLAGS"
                    : "a square has 4: SQ | T | GUARDS | NAME"));
      return;
    }
    readNumber(fields[2], "GUARDS", county.guards);
    county.name = std::string(fields[3]);
    // The name is already stored, even if it proves too long; that does no harm because a map with
    // problems must not be used.
    readText(fields[3], "NAME", kMaxCountyNameLength);
    if (fields[3].empty()) problem("the square has no name");
    if (!city) return;

    // The one place where the reader gives a county a City, reached only by a line of city terrain
    // with all eight fields.
    City& held = county.city.emplace();
    held.owner = std::string(fields[4]);
    readText(fields[4], "OWNER", kMaxOwnerLength);
    readNumber(fields[5], "RATE", held.taxRate);
    readNumber(fields[6], "COFFERS", held.coffers);
    const std::optional<std::uint16_t> flags = parseUint16(fields[7]);
    // The known bits add up to 0x7, so 5 is taken and 8 is refused. A refused value is not stored.
    if (!flags) {
      problem("FLAGS " + quoted(fields[7]) + " is not a number 0 to 65535");
    } else if ((*flags & ~kKnownCityFlags) != 0) {
      problem("FLAGS " + std::string(fields[7]) +
              " has bits beyond 0x1 (tribute taken), 0x2 (leaders spared) and 0x4 (refuses tribute)");
    } else {
      held.cityFlags = *flags;
    }
  }

  // On a bad number `into` keeps the value it had, and the line's other fields are still read.
  void readNumber(std::string_view field, std::string_view what, std::int16_t& into) {
    const std::optional<std::int16_t> value = parseInt16(field);
    if (!value) {
      problem(std::string(what) + " " + quoted(field) + " is not a whole number -32768 to 32767");
      return;
    }
    into = *value;
  }

  // Both tests run, so a text that is too long and not plain gives two problems. A text of exactly
  // `longest` characters fits.
  void readText(std::string_view field, std::string_view what, std::size_t longest) {
    if (field.size() > longest) {
      problem(std::string(what) + " " + quoted(field) + " is " + std::to_string(field.size()) +
              " characters; at most " + std::to_string(longest) + " fit");
    }
    if (!isPlainText(field)) {
      problem(std::string(what) + " " + quoted(field) + " has a character outside plain ASCII");
    }
  }

  void problem(std::string message) {
    problems_.push_back({std::string(fileName_), line_, std::move(message)});
  }

  // Only a view, so the name must outlive the reader; each problem takes its own copy.
  std::string_view fileName_;
  Kingdom kingdom_;
  std::vector<SourceProblem> problems_;
  std::array<bool, kSquareCount> seen_{};
  int squares_ = 0;
  int expected_ = 0;
  // The number problem() puts on each report: the current line during read(), 0 in finish().
  int line_ = 0;
};

}  // namespace

MapSource parseKingdomMap(std::string_view text, std::string_view fileName) {
  MapReader reader(fileName);
  for (const SourceLine& line : dataLines(text)) reader.read(line);
  return reader.finish();
}

}  // namespace bm2
