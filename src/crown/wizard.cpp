/*
 * Decides whether the wizard receives a noble and plays the visit through: the offer, a judged
 * riddle, an unjudged one, an amulet and the maze. The outcome lives in the player's flags and
 * potions, which the steps change as they go. visitWizard sets the visit mark first and does not
 * itself ask wizardReceives, so its caller must. Which bit is the mark depends on whether the
 * player wears the crown, so it has to be carried over when the crown moves.
 */
#include "crown/wizard.h"

#include <array>
#include <string>
#include <vector>

#include "crown/question_record.h"
#include "door/exit_path.h"
#include "door/input.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// The wizard receives only the charitable.
constexpr int kCharityTheWizardAsks = 3;
constexpr int kMazeTurns = 4;
constexpr int kMazeGuesses = 10;
// The longest answer a riddle record can hold: its 6-byte field less the terminator.
constexpr std::size_t kAnswerRoom = 5;
constexpr std::uint16_t kAmulets = kHighwaymenAmuletFlag | kCutpurseAmuletFlag;

// The ways out of each turn of the maze, by the way the last turn went:
// never straight back. The first turn may go any of the four.
constexpr std::string_view kFirstWays = "udlr";
struct Onward {
  char after;
  std::string_view ways;
};
// The order of the letters matters as well as the choice of them: the random number is an index
// into the string, so reordering one changes which way a given number leads.
constexpr std::array<Onward, 4> kOnwardWays = {{
    {'d', "dlr"},
    {'u', "lru"},
    {'r', "rud"},
    {'l', "udl"},
}};

std::string_view onwardFrom(char way) {
  for (const Onward& onward : kOnwardWays)
    if (onward.after == way) return onward.ways;
  return kFirstWays;
}

void clearFlags(Player& player, std::uint16_t flags) { player.flags &= static_cast<std::uint16_t>(~flags); }

// Riddle `number` (1-based); a file that ends sooner repeats its last riddle.
const QuestionRecord& riddle(const std::vector<QuestionRecord>& riddles, std::size_t number) {
  // The list must not be empty, or the index would wrap below zero; visitWizard turns an empty one
  // away first. With 5 riddles, number 9 becomes 5 and gives index 4.
  return riddles[std::min(number, riddles.size()) - 1];
}

// A file that can't be read ends in fatalStop, and the dereference after it relies on that call
// not returning. A file that is read but holds no whole record gives an empty list, which
// visitWizard handles.
std::vector<QuestionRecord> loadRiddles(RunState& rs) {
  const std::optional<std::vector<std::uint8_t>> bytes = rs.files->read(rs.dataPath("question.bml"));
  if (!bytes) {
    reportFailedOpen(rs, "QUESTION.BML");
    fatalStop(rs);
  }
  return decodeQuestionFile(*bytes);
}

// True when the noble found his way out.
bool walkTheMaze(RunState& rs) {
  // Counted over the whole maze, not per turn: four turns need four right guesses, so six wrong
  // ones can be afforded.
  int guess = 0;
  char way = 0;
  for (int turn = 0; turn < kMazeTurns; ++turn) {
    // A right tenth guess with turns still to go leaves none for them, so the maze is lost here
    // without another prompt. A right tenth guess on the fourth turn ends the loop instead and
    // wins.
    if (guess == kMazeGuesses) return false;
    const std::string_view ways = turn == 0 ? kFirstWays : onwardFrom(way);
    way = ways[static_cast<std::size_t>(rs.rng.random(static_cast<int>(ways.size())))];
    write(rs, "\n");
    for (;;) {
      ++guess;
      writeFormatted(rs, "Enter guess # %d :", {guess});
      // The way is not drawn again after a wrong guess, so a dead end rules out its letter for
      // this turn. The prompt takes all four letters, even the way straight back, which wastes a
      // guess.
      if (getHotKey(rs, "udlr") == way) break;
      write(rs, "That way led to a dead end.  You have retraced your steps.\n");
      const int left = kMazeGuesses - guess;
      writeFormatted(rs, "You have %d %s left.\n", {left, plural(left, "try", "tries")});
      if (guess == kMazeGuesses) return false;
    }
  }
  return true;
}

void chooseAnAmulet(RunState& rs) {
  write(rs, "\n\n");
  write(rs, "Do you wish an amulet to protect against (H)ighwaymen or (C)utpurses? ");
  const char kind = getHotKey(rs, "hc");
  write(rs, "\n");
  const std::uint16_t amulet = kind == 'c' ? kCutpurseAmuletFlag : kHighwaymenAmuletFlag;
  if (rs.player.flags & amulet) {
    write(rs, kind == 'c' ? "You can't have more than one of each kind!  Begone!\n" : "You can't have more than one!  Begone!");
  } else {
    write(rs, "It is thine!\n");
  }
  // For a kind he already holds this changes nothing. The other kind's bit is left alone, so a
  // noble can hold both.
  rs.player.flags |= amulet;
}

}  // namespace

std::uint16_t wizardVisitFlag(const Player& player) {
  return isMonarch(player) ? kMonarchConsultedFlag : kWizardConsultedFlag;
}

bool wizardReceives(const RunState& rs) {
  return rs.player.location == rs.wizardSquare && rs.player.charity > kCharityTheWizardAsks &&
         (rs.player.flags & wizardVisitFlag(rs.player)) == 0;
}

void carryWizardVisitAcrossCrown(Player& player) {
  // The crown has moved by now, so a visit made under the old rank is under the `other` mark. A
  // subject who called today and was then crowned holds kWizardConsultedFlag, which is swapped
  // here for kMonarchConsultedFlag.
  const std::uint16_t other = isMonarch(player) ? kWizardConsultedFlag : kMonarchConsultedFlag;
  if (!(player.flags & other)) return;
  clearFlags(player, other);
  player.flags |= wizardVisitFlag(player);
}

void visitWizard(RunState& rs) {
  const std::uint16_t visited = wizardVisitFlag(rs.player);
  clearScreen(rs);
  write(rs, "\n\n");
  // Set before the first prompt and taken back in two cases only: he declines, or there is no
  // riddle to ask. After a wrong answer or a lost maze it stands.
  rs.player.flags |= visited;
  showSection(rs, Library::Main, "WIZARD", false);
  write(rs, "\n");
  showSection(rs, Library::Second, "HOWTOWIN", true);
  setColour(rs, 142);
  showSection(rs, Library::Second, "DONTFAIL", true);
  setColour(rs, 10);
  write(rs, "(Y)es or (N)o? : ");
  if (getHotKey(rs, "yn") == 'n') {
    clearFlags(rs.player, visited);  // he may come back today
    pressAKey(rs);
    return;
  }
  write(rs, "\n");
  write(rs, "All answers are four characters or less.  Use digits for numerical answers.\n");
  write(rs, "\n");
  const std::vector<QuestionRecord> riddles = loadRiddles(rs);
  if (riddles.empty()) {
    // A file with no whole riddle in it: the wizard has nothing to ask.
    logLine(rs, "QUESTION.BML holds no riddles");
    clearFlags(rs.player, visited);
    write(rs, "The wizard mutters over an empty page and waves thee away.\n");
    pressAKey(rs);
    return;
  }
  // Draws a number from 1 to 8. From a file of 5 riddles, 6, 7 and 8 all ask the fifth.
  const QuestionRecord& test = riddle(riddles, static_cast<std::size_t>(rs.rng.random(kTestRiddles)) + 1);
  writeCentred(rs, test.question);
  // Only the typed text is turned to upper case, so the stored answer must already be in it to
  // match.
  if (upperCase(readLine(rs, kAnswerRoom)) != test.answer) {
    rs.player.potions = 0;
    clearFlags(rs.player, kAmulets);
    write(rs, "\n\n");
    setColour(rs, 12);
    write(rs, "Sorry, thou hast blown it.\n");
    write(rs, "Thy potions and amulets are gone.\n");
    write(rs, "Bother me no farther this day!\n");
    setColour(rs, 14);
    pressAKey(rs);
    pressAKey(rs);
    return;
  }
  write(rs, "\nThat is correct.\n");
  // Draws from 9 to 14, past the test riddles. A file of 8 or fewer always gives its last riddle
  // here, which may be the one just answered.
  const QuestionRecord& second =
      riddle(riddles, kTestRiddles + 1 + static_cast<std::size_t>(rs.rng.random(kSecondRiddles)));
  write(rs, "\n\n");
  writeCentred(rs, second.question);
  readLine(rs, kMaxAnswerLength);  // any answer will do

  chooseAnAmulet(rs);
  write(rs, "\n");
  showSection(rs, Library::Second, "WAYOUT", false);
  if (walkTheMaze(rs)) {
    writeCentred(rs, "Congratulations, you made it!\n");
    pressAKey(rs);
    return;
  }
  write(rs, "\n");
  showSection(rs, Library::Second, "GNOME", true);
  // Takes both kinds, so an amulet kept from an earlier visit goes with the one just chosen. The
  // potions stay, unlike after a wrong answer.
  clearFlags(rs.player, kAmulets);
  pressAKey(rs);
}

}  // namespace bm2
