/*
 * Runs the jousting field, where a player picks one of nine champions and random draws decide each
 * bout. tiltingField checks the day's limits, loads the tales and repeats joust until it returns
 * false or the day's jousts are used up. Within a joust, a draw both picks the tale to print and
 * settles the result, so the champions' ranges, the draw limits and the order of the tale file
 * must agree. The jousts fought and the defeats in a row are kept on the player's record, and the
 * choice of short or full listing in the run state.
 */
#include "camelot/tilting_field.h"

#include "door/exit_path.h"
#include "door/input.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "state/counts.h"
#include "text/text_lines.h"
#include "door/textlib.h"
#include "text/plural.h"

namespace bm2 {

// The order is the rank, as chooseChampion turns the key into an index. The range sets the odds:
// draws 0-2 win, 3-7 ride again, the rest lose. Galahad's 25 leaves 3 winning draws against 17
// losing ones, Rodney's 10 leaves 3 against 2. No range may go above 25, the number of tales.
const std::array<Champion, 9> kChampions = {{
    {"Sir Galahad", 25, 1000},
    {"Sir Launcelot", 23, 900},
    {"Sir Gawain", 20, 750},
    {"Sir Richard", 18, 500},
    {"Sir Pellinore", 16, 350},
    {"Sir Tristan", 14, 225},
    {"Sir Mordred", 13, 150},
    {"Don Quixote", 11, 100},
    {"Sir Rodney", 10, 75},
}};

namespace {

// Room for one tale line: 42 characters with the line end.
constexpr std::size_t kTaleLineRoom = 42;
// Draws below this win the pass; from kLastDraw + 1 on they lose it.
constexpr int kFirstDraw = 3;
// Draws from kFirstDraw to this one, both included, decide nothing and lead to another pass.
constexpr int kLastDraw = 7;

bool isSubject(const RunState& rs) { return !isMonarch(rs.player); }

// The champion's purse as the sysop has set the field's purses.
long prizeOf(const RunState& rs, const Champion& champion) {
  // The setting is a percent and the fraction is dropped: a prize of 75 at 150 percent pays 112.
  return static_cast<long>(champion.prize) * rs.settings.joustPurses / 100;
}

// Returns only on a deciding draw and hands it back through `draw`, so the caller finds a value
// below 3 or above 7 there.
void tellPasses(RunState& rs, const JoustTales& tales, const Champion& champion, int& draw) {
  for (;;) {
    draw = rs.rng.random(champion.range);
    // The draw indexes the tales directly, which holds only while each champion's range is within
    // the 25 entries.
    const JoustTale& tale = tales[static_cast<std::size_t>(draw)];
    write(rs, tale.first);
    write(rs, tale.second);
    write(rs, "\n");
    if (draw < kFirstDraw || draw > kLastDraw) return;
    pressAKey(rs);
    setColour(rs, 15);
  }
}

// Asks for a champion; nothing when the player chose to leave.
const Champion* chooseChampion(RunState& rs) {
  for (;;) {
    if (rs.joustShortList) {
      writeFormatted(rs, "Your Purse : %ld   Jousts Today : %d   Consecutive Defeats : %d\n",
                     {rs.player.purse, rs.player.joustsToday, rs.player.joustLosses});
    } else {
      writeFormatted(rs, "Thou hast in thine own purse %ld gold %s at present.\n",
                     {rs.player.purse, plural(rs.player.purse, "coin", "coins")});
    }
    write(rs, "\n");
    if (rs.joustShortList) {
      write(rs, "Choose thy opponent 1-9 (0 to quit, ? for full listing)\n");
    } else {
      showScreenFile(rs, "jousters.bml");
    }
    write(rs, "\n");
    write(rs, "\n");
    write(rs, "Enter thy opponent's rank (0 to end) ");
    const char key = getHotKey(rs, "0123456789?");
    write(rs, "\n");
    if (key == '?') {
      // Clearing the flag makes the next turn of the loop show the full listing; joust sets it
      // again once a champion is chosen.
      rs.joustShortList = false;
      continue;
    }
    if (key == '0') return nullptr;
    // Keys '1' to '9' become indexes 0 to 8. '0' and '?' have been dealt with above, and the index
    // relies on getHotKey returning only keys from its list.
    return &kChampions[static_cast<std::size_t>(key - '1')];
  }
}

// One joust; false when the player leaves the field.
bool joust(RunState& rs, const JoustTales& tales) {
  const std::string knight = titledName(rs.player);
  clearScreen(rs);
  write(rs, "\n");
  setColour(rs, 14);
  writeCentred(rs, "Welcome to the Camelot Tilting Field");
  write(rs, "\n");
  if (!rs.joustShortList) {
    setColour(rs, 3);
    showSection(rs, Library::Second, "HEROES", false);
    if (!isSubject(rs)) write(rs, "No charge for you, Your Majesty.  This is an honor!\n");
  }
  const Champion* champion = chooseChampion(rs);
  if (!champion) return false;
  // Set only after a choice, so a player who leaves from the full listing is shown it again on his
  // next visit.
  rs.joustShortList = true;

  if (isSubject(rs)) {
    // The fee is tested before it is taken, so it can't drive the purse below zero. Being turned
    // away does not count as a joust, and false ends the visit.
    if (rs.player.purse < kJoustFee) {
      cheatRebuke(rs);
      pressAKey(rs);
      return false;
    }
    rs.player.purse -= kJoustFee;
  }
  clearScreen(rs);
  if (isSubject(rs)) writeFormatted(rs, "Thy purse hast been lightened by %d Gold Pieces.\n", {kJoustFee});
  writeFormatted(rs, "May God be with thee %s!\n", {knight});
  write(rs, "\n");
  setColour(rs, 14);
  writeCentred(rs, "Thou hast flung the gauntlet!\n");
  setColour(rs, 15);
  write(rs, "\n");
  writeFormatted(rs, "%s has selected his lance and\n", {champion->name});
  write(rs, "awaits your signal from the other end\n");
  write(rs, "of the lists.  You give the sign, and\n");
  write(rs, "spur your charger to the gallop...\n");
  write(rs, "\n");

  int draw = 0;
  tellPasses(rs, tales, *champion, draw);
  write(rs, "\n");
  // tellPasses returns no undecided draw, so the other branch is certainly a defeat.
  if (draw < kFirstDraw) {
    setColour(rs, 10);
    // A single victory ends the run of defeats, which is why only losses in succession reach the
    // limit.
    rs.player.joustLosses = 0;
    writeCentred(rs, fill("THOU HAST DEFEATED %s!", {champion->name}));
    writeCentred(rs, "Great Honor is Upon Thee");
    const long purse = prizeOf(rs, *champion);
    writeCentred(rs, fill("(Not to mention a purse of %ld Gold Coins!)", {purse}));
    rs.player.purse = fitGold(std::int64_t{rs.player.purse} + purse);
  } else {
    setColour(rs, 9);
    ++rs.player.joustLosses;
    writeCentred(rs, fill("Thou hast been defeated %s!", {knight}));
    writeCentred(rs, "I hope thine injuries are minor.");
  }
  if (rs.player.joustLosses > 1)
    writeCentred(rs, fill("Thou hast suffered %d losses in succession.", {rs.player.joustLosses}));
  if (rs.player.joustLosses >= kDefeatsToRest) {
    writeCentred(rs, "and that is all thou art allowed.");
    writeCentred(rs, fill("Fare thee well %s.", {knight}));
    // Filling up the day's jousts makes the first check in tiltingField turn the player away if he
    // comes back.
    rs.player.joustsToday = kJoustsADay;
    pressAKey(rs);
    return false;
  }
  pressAKey(rs);
  // Only a joust fought to its end is counted here; quitting or lacking the fee returns earlier.
  ++rs.player.joustsToday;
  return true;
}

}  // namespace

// The file is read in pairs, in the order of the draws. While no line runs over its room, draw 0
// has the first two lines and draw 8 the 17th and 18th, so moving a pair changes which result it
// is told for.
std::optional<JoustTales> loadJoustTales(RunState& rs) {
  std::optional<TextLines> lines = TextLines::load(rs.dataPath("joust.bml"));
  if (!lines) return std::nullopt;
  JoustTales tales;
  for (JoustTale& tale : tales) {
    tale.first = lines->next(kTaleLineRoom).value_or("");
    tale.second = lines->next(kTaleLineRoom).value_or("");
  }
  return tales;
}

void tiltingField(RunState& rs) {
  clearScreen(rs);
  setColour(rs, 12);
  writeCentred(rs, "WELCOME TO THE TILTING ARENA!");
  write(rs, "\n");
  setColour(rs, 10);
  showSection(rs, Library::Main, "TILTING", false);
  write(rs, "\n");
  setColour(rs, 140);
  writeCentred(rs, "WARNING");
  setColour(rs, 14);
  writeCentred(rs, "The Alchemist-General hath determined that jousting");
  writeCentred(rs, "can be Hazardous to thy Health!");
  pressAKey(rs);
  setColour(rs, 3);

  if (rs.player.joustsToday >= kJoustsADay) {
    write(rs, "\n");
    writeCentred(rs, "Thou hast used all of thy jousts today");
    writeCentred(rs, "and hast won great honor.  But thy");
    writeCentred(rs, "opponents are weary and need rest.");
    pressAKey(rs);
    return;
  }
  // After a fifth defeat the jousts are filled up too and the check above answers first; this one
  // stops a player whose run of defeats stands while he still has jousts left.
  if (rs.player.joustLosses >= kDefeatsToRest) {
    write(rs, "Thou hast suffered five consecutive defeats\n");
    write(rs, "today, and cannot joust until thy wounds heal.\n");
    pressAKey(rs);
    return;
  }
  const std::optional<JoustTales> tales = loadJoustTales(rs);
  if (!tales) {
    logLine(rs, "Failed to open JOUST.BML");
    // The tales are dereferenced below without another test, so this call must not return.
    fatalStop(rs);
  }
  // A false from joust leaves without the closing words, which are meant for a player who has used
  // up the day's jousts.
  while (rs.player.joustsToday < kJoustsADay)
    if (!joust(rs, *tales)) return;
  write(rs, "\n");
  setColour(rs, 15);
  writeCentred(rs, "Thou hast used thy twelve jousts today");
  writeCentred(rs, "and hast won great honor.  But thy");
  writeCentred(rs, "opponents grow weary now and need rest.");
  pressAKey(rs);
}

}  // namespace bm2
