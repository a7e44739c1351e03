/*
 * Runs the alley scene in which a player pays for an attack on another noble. hireThugs sends the
 * player to the highwaymen or to the cutpurse; both take the money first and then pass the typed
 * name to makeContract. That finds the victim, asks for the two moves and a message, and appends
 * the contract to thugs.bml. Since payment comes first, each way makeContract can fail gives back
 * all or half of it. A highwaymen count of 0 stands for the cutpurse throughout.
 */
#include "thugs/alley.h"

#include <array>
#include <cstdint>
#include <string>

#include "door/input.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "text/clean_text.h"
#include "state/move_budget.h"
#include "state/thug_contract.h"

namespace bm2 {
namespace {

constexpr int kHighwaymanPrice = 75;
constexpr int kCutpursePrice = 200;
constexpr int kLargestBand = 15;
// The thugs strike no sooner than the victim's third move, and by the last
// of a subject's day.
constexpr int kEarliestMove = 3;
constexpr int kLatestMove = kSubjectMoves;
constexpr std::size_t kPartingWidth = 75;

// A count of 0 means the cutpurse at a flat 200; 3 highwaymen cost 3 * 75 = 225.
int priceOf(int highwaymen) { return highwaymen > 0 ? highwaymen * kHighwaymanPrice : kCutpursePrice; }

// Returns a pointer into rs.players, or null when no name matches.
Player* otherNoble(RunState& rs, std::string_view name) {
  for (Player& other : rs.players)
    if (equalsIgnoringCase(other.name, name)) return &other;
  return nullptr;
}

// Asks for a move until it is one the thugs can keep.
int askMove(RunState& rs, int attempt, int after) {
  // `after` is the move already chosen for the first attempt, or 0 when there is none. Each pass
  // either returns a usable move or asks again.
  for (;;) {
    writeFormatted(rs, "Select the move for attempt #%d?  ", {attempt});
    // An empty or wordy answer reads as 0 and so gets the rebuke below.
    const long move = leadingNumber(readLine(rs, 2));
    write(rs, "\n");
    if (move < 1) {
      jokeRebuke(rs);
    } else if (move < kEarliestMove) {
      write(rs, "Uh-uhnh!  Not enough time to sober up before battle!  Try again.\n");
    } else if (move <= kLatestMove && move > after && (attempt == 2 || move < kLatestMove)) {
      // The first attempt may not take the last move of the day, or the second would have no later
      // move left and the loop could not end. A move too late, or not after the first attempt, is
      // asked for again without a word.
      return static_cast<int>(move);
    }
  }
}

ThugContract drawUpContract(RunState& rs, const Player& victim, int highwaymen) {
  ThugContract contract;
  write(rs, "I shall make two attempts, if necessary, to defeat thine enemy.\n");
  // The first answer is passed on as the lower bound of the second, so the attempts are stored in
  // rising order.
  const int first = askMove(rs, 1, 0);
  const int second = askMove(rs, 2, first);
  write(rs, "\n");
  write(rs, "If thou wishest, I will deliver a message to thine enemy\n");
  write(rs, "upon the successful completion of our mission.\n");
  writeFormatted(rs, "Enter a message of not more than %d characters (<CR> for no message)\n",
                 {static_cast<int>(kPartingWidth)});
  // The words are read out to another player: nothing but plain text.
  contract.parting = cleanPlayerText(readLine(rs, kPartingWidth)).substr(0, kPartingWidth);
  write(rs, "So be it!\n");
  contract.target = victim.name;
  // The kind follows from the same count as the price: 't' for a band of highwaymen, 'c' for the
  // cutpurse, whose strength is stored as 0.
  contract.kind = highwaymen > 0 ? 't' : 'c';
  contract.date = rs.today;
  contract.strength = static_cast<std::int16_t>(highwaymen);
  contract.attempts = {static_cast<std::int8_t>(first), static_cast<std::int8_t>(second)};
  contract.hirer = titledName(rs.player);
  return contract;
}

void backAway(RunState& rs, std::string_view why) {
  write(rs, "\n");
  write(rs, "You back carefully toward the exit of the alley, wary of the bandits who\n");
  write(rs, why);
  pressAKey(rs);
}

void hireHighwaymen(RunState& rs) {
  showSectionOfEither(rs, "RUFFIANS", true);
  write(rs, "\n");
  setColour(rs, 14);
  showSection(rs, Library::Main, "HIRETHUGS", true);
  write(rs, "\n");
  // Starting at -1 makes the loop ask at least once.
  long band = -1;
  while (band < 0 || band > kLargestBand) {
    writeFormatted(rs, "How many highwaymen wouldst thou hire at %d coins apiece?  ", {kHighwaymanPrice});
    // Two characters allow up to 99, so the upper limit has to be tested by the loop; an answer
    // from 16 to 99 just brings the question back.
    band = leadingNumber(readLine(rs, 2));
    write(rs, "\n");
    if (band < 0) jokeRebuke(rs);
  }
  // Zero, which an empty answer also gives, must leave here: further on, a count of 0 would be
  // priced and recorded as the cutpurse.
  if (band == 0) {
    backAway(rs, "are quite annoyed for having been disturbed unnecessarily.\n");
    return;
  }
  const int highwaymen = static_cast<int>(band);
  // The price is checked before anything is taken, so the purse cannot go below zero here.
  if (priceOf(highwaymen) > rs.player.purse) {
    cheatRebuke(rs);
    pressAKey(rs);
    return;
  }
  // Paid before the victim is named. makeContract counts on this when it returns money, so the sum
  // taken must be priceOf the same count.
  rs.player.purse -= priceOf(highwaymen);
  write(rs, "\n");
  setColour(rs, 3);
  write(rs, "The biggest, ugliest ruffian counts the money carefully, then turns to you.\n");
  setColour(rs, 14);
  // Broken at a blank, so that the question and the name typed after it
  // each fit an 80-column line.
  writeFormatted(rs, "\"Whom doesest thou wisht done in, m'%s?  Don't give me their title,\n", {rs.titleWord});
  write(rs, "we SPIT on titles!\", he snarls.   ");
  const std::string typed = readLine(rs, 30);
  write(rs, "\n");
  setColour(rs, 3);
  if (makeContract(rs, typed, highwaymen)) pressAKey(rs);  // "So be it!" is read before the menu returns
}

void hireACutpurse(RunState& rs) {
  write(rs, "\n");
  showSection(rs, Library::Second, "HIREATHIEF", false);
  writeFormatted(rs, "cutpurse would escape harm.  The scoundrel is interested.  \"M'%s,\n", {rs.titleWord});
  showSection(rs, Library::Second, "THIEFACCEPTS", false);
  setColour(rs, 14);
  writeFormatted(rs, "Dost thou accept, m'%s?  ", {rs.titleWord});
  // Refusing comes before the purse is looked at, so it costs nothing.
  if (getHotKey(rs, "yn") == 'n') {
    backAway(rs, "are quite annoyed at having been disturbed unnecessarily.\n");
    return;
  }
  if (rs.player.purse < kCutpursePrice) {
    cheatRebuke(rs);
    pressAKey(rs);
    return;
  }
  // The same sum as priceOf(0), which makeContract gives back if the bargain fails.
  rs.player.purse -= kCutpursePrice;
  write(rs, "\n");
  writeCentred(rs, "Who is this nobleperson thou wouldst have me seek out?");
  writeCentred(rs, "Do not list their title of Lord or Lady, lest I lose my nerve.");
  write(rs, "     ");
  const std::string typed = readLine(rs, 31);
  // On failure makeContract has already told the player why and waited for a key.
  if (!makeContract(rs, typed, 0)) return;
  write(rs, "\n");
  write(rs, "If my quarry is in Camelot or has left Brandmere! by my second attempt,\n");
  write(rs, "discretion may require that I not send a message reporting my failure.\n");
  write(rs, "\n");
  pressAKey(rs);
}

}  // namespace

// The caller must already have taken the price from the purse. Returns true only once the contract
// is on file; otherwise the refund has been made and the message shown.
bool makeContract(RunState& rs, std::string_view typed, int highwaymen) {
  const Player* victim = otherNoble(rs, typed);
  if (!victim) {
    write(rs, "\n");
    write(rs, "There is no such person, but I will keep half the money for my trouble!\n");
    // Whole coins only: of 225 paid for three highwaymen, 225 / 2 = 112 come back and the thugs
    // keep 113.
    rs.player.purse += highwaymen > 0 ? highwaymen * kHighwaymanPrice / 2 : kCutpursePrice / 2;
    pressAKey(rs);
    return false;
  }
  // Tested before the contract is drawn up, so the player is not asked for moves and a message in
  // vain.
  if (isMonarch(*victim)) {
    write(rs, "\n");
    write(rs, "Away with thee!  Think I be foolish enough to move against royalty?\n");
    write(rs, "He throws your money back at you and disappears down the alley.\n");
    rs.player.purse += priceOf(highwaymen);
    pressAKey(rs);
    return false;
  }
  const ThugContract contract = drawUpContract(rs, *victim, highwaymen);
  // The contract is encoded in full first, so that it goes to the file in a single append.
  std::vector<std::uint8_t> record;
  RecordWriter out(record);
  encodeThugContract(out, contract);
  if (!rs.files->append(rs.dataPath("thugs.bml"), record)) {
    // No contract on file is no contract at all: the money goes back.
    logLine(rs, "Failed to open thugs.bml");
    rs.player.purse += priceOf(highwaymen);
    write(rs, "\n");
    write(rs, "Alas, the thugs' scribe hath spilt his ink, and no bargain can be sealed\n");
    write(rs, "this day.  Thy gold is returned to thee.\n");
    pressAKey(rs);
    return false;
  }
  return true;
}

void hireThugs(RunState& rs) {
  clearScreen(rs);
  setColour(rs, 3);
  showSection(rs, Library::Main, "THUGS", false);
  write(rs, "\nWhich way dost thou choose?  (L)eft, (R)ight, or (E)xit? : ");
  const char way = getHotKey(rs, "lre", 'e');
  write(rs, "\n");
  // For 'e' neither test holds, and the visit ends without cost.
  if (way == 'l') hireHighwaymen(rs);
  if (way == 'r') hireACutpurse(rs);
}

}  // namespace bm2
