/*
 * Draws the kingdom as far as the player knows it, then tells where the dragon lies. mapGrid turns
 * the counties into plain text rows once, and either the narrow or the wide drawing prints those
 * rows. Colour is added at printing time, so the grid itself holds no highlights. Both drawings
 * rely on the same layout of bars and cells, which cellAt defines.
 */
#include "realm/map_screen.h"

#include "door/terminal.h"
#include "door/textlib.h"

namespace bm2 {
namespace {

// Colours of the wide map.
constexpr int kGridColour = 14;
constexpr int kCamelotColour = 10;
// Each blinking colour is a plain one plus 128: 9 gives 137 and 12 gives 140.
constexpr int kPlayerColour = 137;  // light blue, blinking
constexpr int kDragonColour = 140;  // light red, blinking

// A row's cell of column `column` sits at this character.
constexpr std::size_t cellAt(int column) { return static_cast<std::size_t>(2 * column + 1); }

// The unknown square is tested first, so neither its terrain nor its owner shows on the map. A
// city counts as held when its owner's text equals the player's titled name.
char cellOf(const RunState& rs, const County& county) {
  if (!isKnown(rs.player, county.coord)) return ' ';
  if (county.terrain == Terrain::kCity) {
    const bool own = county.city && county.city->owner == titledName(rs.player);
    return own ? '@' : 'C';
  }
  return static_cast<char>(terrainLetter(county) - 'a' + 'A');
}

// Characters 0 to 26 hold columns A to M with their bars, and the second half starts at 26 again,
// so the bar between M and N is printed in both halves.
void showNarrowMap(RunState& rs, const MapGrid& grid) {
  setColour(rs, 15);
  write(rs, "    A B C D E F G H I J K L M\n");
  for (int row = 0; row < kRows; ++row) writeFormatted(rs, "  %d%s\n", {row, grid[row].substr(0, 27)});
  write(rs, "\n\n");
  pressAKey(rs);
  setColour(rs, 15);
  write(rs, "    N O P Q R S T U V W X Y Z\n");
  for (int row = 0; row < kRows; ++row) writeFormatted(rs, "  %d%s\n", {row, grid[row].substr(26)});
  showSection(rs, Library::Second, "SLEGEND", false);
}

// A wide row in pieces: the grid in yellow, Camelot's cell in green, the
// player's own cell blinking (Camelot's "C" when he stands there).
void showWideRow(RunState& rs, const std::string& cells, int row) {
  struct Highlight {
    std::size_t at;
    char cell;
    int colour;
  };
  // The marks must stand from left to right, since the loop below prints the text between them and
  // `from` moves only forward. A mark out of order would make mark.at - from wrap round.
  std::vector<Highlight> marks;
  const Location here = rs.player.location;
  const bool playerOnRow = here.isSquare() && here.row - '0' == row;
  // Zero is the place of the row's first bar and cellAt starts at 1, so it cannot be mistaken for
  // Camelot's cell.
  const std::size_t playerCell = playerOnRow ? cellAt(here.column - 'A') : 0;
  if (row == kCamelot.row - '0') {
    const std::size_t camelotCell = cellAt(kCamelot.column - 'A');
    // The "C" is written whatever the grid holds here, so Camelot shows even when the player does
    // not know the square.
    marks.push_back({camelotCell, 'C', playerCell == camelotCell ? kPlayerColour : kCamelotColour});
  }
  // When he stands in Camelot the mark above already blinks, and a second one would print the cell
  // twice.
  if (playerOnRow && (row != kCamelot.row - '0' || playerCell != cellAt(kCamelot.column - 'A'))) {
    marks.push_back({playerCell, cells[playerCell], kPlayerColour});
    if (marks.size() == 2 && marks[1].at < marks[0].at) std::swap(marks[0], marks[1]);
  }
  std::size_t from = 0;
  for (const Highlight& mark : marks) {
    setColour(rs, kGridColour);
    write(rs, std::string_view(cells).substr(from, mark.at - from));
    setColour(rs, mark.colour);
    write(rs, std::string(1, mark.cell));
    from = mark.at + 1;
  }
  setColour(rs, kGridColour);
  write(rs, std::string_view(cells).substr(from));
  write(rs, "\n");
}

void showWideMap(RunState& rs, const MapGrid& grid) {
  setColour(rs, 15);
  write(rs, "               A B C D E F G H I J K L M N O P Q R S T U V W X Y Z\n");
  for (int row = 0; row < kRows; ++row) {
    setColour(rs, 15);
    writeFormatted(rs, "             %d", {row});
    showWideRow(rs, grid[row], row);
  }
  showSection(rs, Library::Second, "LEGEND", true);
}

}  // namespace

MapGrid mapGrid(const RunState& rs) {
  MapGrid grid;
  for (int row = 0; row < kRows; ++row) {
    std::string& cells = grid[row];
    cells.assign(2 * kColumns + 1, '|');
    for (int column = 0; column < kColumns; ++column)
      cells[cellAt(column)] = cellOf(rs, rs.kingdom.counties[column * kRows + row]);
  }
  return grid;
}

void mapScreen(RunState& rs) {
  const bool narrow = (rs.player.flags & kNarrowScreenFlag) != 0;
  clearScreen(rs);
  write(rs, "\n");
  setColour(rs, 12);
  writeCentred(rs, "Map of the Kingdom of Brandmere!");
  write(rs, "\n");
  setColour(rs, 15);
  writeCentred(rs, fill("Thou art at %s", {rs.player.location.text()}));
  write(rs, "\n");

  const MapGrid grid = mapGrid(rs);
  if (narrow) {
    showNarrowMap(rs, grid);
  } else {
    showWideMap(rs, grid);
  }

  setColour(rs, kDragonColour);
  // An empty hoard is how the kingdom records that the dragon is dead.
  const std::string dragon = rs.kingdom.dragonHoard != 0
                                 ? fill("The DRAGON is at %s", {rs.dragonSquare.text()})
                                 : std::string("The DRAGON hast been SLAIN!");
  if (narrow) {
    write(rs, dragon + "\n");  // its own line, as the centred one is
  } else {
    writeCentred(rs, dragon);
  }
  pressAKey(rs);
}

}  // namespace bm2
